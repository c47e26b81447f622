#include "tools/check.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/scenario.h"

namespace pirunamo {
namespace {

std::string shortText(const nlohmann::json& v) {
  std::string s = v.dump();
  return s.size() > 80 ? s.substr(0, 77) + "..." : s;
}

// A recorded state as read, or a discarded value when it is not one.
nlohmann::json parseState(const std::string& recordedJson) {
  // A state is an object of fields, lists and calls, three deep; what is nested much deeper is left
  // out as it is read, since comparing it would recurse once per level.
  constexpr int kDeepest = 16;
  bool tooDeep = false;
  const nlohmann::json::parser_callback_t shallow = [&](int depth, nlohmann::json::parse_event_t,
                                                        nlohmann::json&) {
    tooDeep = tooDeep || depth > kDeepest;
    return depth <= kDeepest;
  };
  nlohmann::json state = nlohmann::json::parse(recordedJson, shallow, false);
  if (tooDeep || !state.is_object()) return nlohmann::json(nlohmann::json::value_t::discarded);
  return state;
}

}  // namespace

bool isRecordedState(const std::string& recordedJson) { return !parseState(recordedJson).is_discarded(); }

std::optional<std::string> firstDifference(const std::string& recordedJson, const std::string& replayedJson) {
  const nlohmann::json want = parseState(recordedJson);
  if (want.is_discarded()) throw std::invalid_argument("not a JSON object");
  const nlohmann::json flatWant = want.flatten();
  const nlohmann::json flatGot = nlohmann::json::parse(replayedJson).flatten();
  // Field by field, in the order the recording gives them; then any the replay has beyond them.
  for (const auto& [field, value] : flatWant.items())
    if (!flatGot.contains(field) || flatGot[field] != value)
      return field + ": recorded " + shortText(value) + ", replayed " +
             (flatGot.contains(field) ? shortText(flatGot[field]) : "nothing");
  for (const auto& [field, value] : flatGot.items())
    if (!flatWant.contains(field)) return field + ": recorded nothing, replayed " + shortText(value);
  return std::nullopt;
}

int checkRecording(const std::string& text, std::ostream& out, std::ostream& err) {
  const std::vector<DumpLine> dumps = dumpLines(text);
  if (std::ranges::none_of(dumps, [](const DumpLine& d) { return !d.recordedState.empty(); })) {
    err << "pirunamo-sim: no recorded state to check (a `dump` line followed by a `# {...}` comment)\n";
    return 2;
  }
  std::istringstream in(text);
  std::ostringstream printed;
  if (const int status = runScenario(in, printed, err); status != 0) return status;

  std::vector<std::string> replayed;
  std::istringstream lines(printed.str());
  for (std::string line; std::getline(lines, line);)
    if (line != "{\"unloaded\":true}") replayed.push_back(line);

  int checked = 0;
  for (size_t k = 0; k < dumps.size() && k < replayed.size(); ++k) {
    if (dumps[k].recordedState.empty()) continue;
    std::optional<std::string> difference;
    try {
      difference = firstDifference(dumps[k].recordedState, replayed[k]);
    } catch (const std::invalid_argument&) {
      err << "line " << dumps[k].line + 1 << ": the recorded state is not a JSON object\n";
      return 2;
    }
    if (difference) {
      err << "line " << dumps[k].line << ": the replay differs at " << *difference << '\n';
      return 1;
    }
    ++checked;
  }
  out << "pirunamo-sim: the replay agrees with all " << checked << " recorded states\n";
  return 0;
}

}  // namespace pirunamo
