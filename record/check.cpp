#include "record/check.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "record/dump.h"
#include "record/text.h"

namespace pirunamo {
namespace {

using nlohmann::json;

// A state is an object of fields, lists and calls, three deep; what is nested much deeper is
// refused as it is read, since comparing it would recurse once per level.
constexpr int kDeepest = 16;

struct Parsed {
  json state;
  std::optional<std::string> fault;
};

Parsed parseState(const std::string& text) {
  bool tooDeep = false;
  const json::parser_callback_t shallow = [&](int depth, json::parse_event_t, json&) {
    tooDeep = tooDeep || depth > kDeepest;
    return depth <= kDeepest;
  };
  Parsed p;
  try {
    p.state = json::parse(text, shallow);
  } catch (const json::out_of_range&) {
    p.fault = "the recorded state holds a number out of range";
    return p;
  } catch (const json::exception&) {
    p.fault = "the recorded state is not a JSON object";
    return p;
  }
  if (tooDeep)
    p.fault = "the recorded state is nested too deeply";
  else if (!p.state.is_object())
    p.fault = "the recorded state is not a JSON object";
  return p;
}

// Every value that holds no further values, by its path ("/Label2/3/Left"); an empty list or
// object nested in a state is a value of its own.
void leaves(const json& v, const std::string& path, std::map<std::string, const json*>& out) {
  if (v.is_structured() && !v.empty()) {
    if (v.is_object())
      for (const auto& [key, value] : v.items()) leaves(value, path + "/" + key, out);
    else
      for (size_t i = 0; i < v.size(); ++i) leaves(v[i], path + "/" + std::to_string(i), out);
  } else if (!path.empty()) {
    out.emplace(path, &v);
  }
}

std::string shortText(const json& v) { return shown(v.dump(), 80); }

}  // namespace

std::optional<std::string> stateFault(const std::string& recordedJson) {
  return parseState(recordedJson).fault;
}

std::optional<std::string> firstDifference(const std::string& recordedJson, const std::string& replayedJson) {
  std::map<std::string, const json*> want, got;
  const json recorded = parseState(recordedJson).state, replayed = json::parse(replayedJson);
  leaves(recorded, "", want);
  leaves(replayed, "", got);
  // Field by field in the order of their paths; then any the replay has beyond them.
  for (const auto& [field, value] : want) {
    const auto it = got.find(field);
    if (it == got.end() || *it->second != *value)
      return shown(field, 200) + ": recorded " + shortText(*value) + ", replayed " +
             (it == got.end() ? "nothing" : shortText(*it->second));
  }
  for (const auto& [field, value] : got)
    if (!want.contains(field)) return shown(field, 200) + ": recorded nothing, replayed " + shortText(*value);
  return std::nullopt;
}

std::optional<std::string> departure(const Command& dump, const Playfield& field, ScriptedSeams& seams) {
  if (dump.recordedState.empty()) {
    seams.dropCalls();
    return std::nullopt;
  }
  const std::string state = dumpJson(field, seams.takeCalls(), seams.takeLeftOut());
  const std::optional<std::string> difference = firstDifference(dump.recordedState, state);
  if (!difference) return std::nullopt;
  return "line " + std::to_string(dump.line) + ": the replay differs at " + *difference;
}

}  // namespace pirunamo
