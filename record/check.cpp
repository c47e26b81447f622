#include "record/check.h"

#include <map>

#include "record/dump.h"
#include "record/json.h"
#include "record/text.h"

namespace pirunamo {
namespace {

// A state is an object of fields, lists and calls, three deep; what is nested much deeper is
// refused as it is read, since comparing it would recurse once per level.
constexpr int kDeepest = 16;

std::optional<std::string> faultOf(const json::Parsed& p) {
  switch (p.fault) {
    case json::Fault::OutOfRange: return "the recorded state holds a number out of range";
    case json::Fault::TooDeep: return "the recorded state is nested too deeply";
    case json::Fault::Syntax: return "the recorded state is not a JSON object";
    case json::Fault::None: break;
  }
  if (p.value.kind != json::Value::Kind::Object) return "the recorded state is not a JSON object";
  return std::nullopt;
}

// Every value that holds no further values, by its path ("/Label2/3/Left"); an empty list or
// object nested in a state is a value of its own.
void leaves(const json::Value& v, const std::string& path, std::map<std::string, const json::Value*>& out) {
  if (!v.items.empty()) {
    for (size_t i = 0; i < v.items.size(); ++i)
      leaves(v.items[i], path + "/" + (v.kind == json::Value::Kind::Object ? v.keys[i] : std::to_string(i)),
             out);
  } else if (!path.empty()) {
    out.emplace(path, &v);
  }
}

std::string shortText(const json::Value& v) { return shown(json::text(v), 80); }

}  // namespace

std::optional<std::string> stateFault(const std::string& recordedJson) {
  return faultOf(json::parse(recordedJson, kDeepest));
}

std::optional<std::string> firstDifference(const std::string& recordedJson, const std::string& replayedJson) {
  std::map<std::string, const json::Value*> want, got;
  const json::Value recorded = json::parse(recordedJson, kDeepest).value,
                    replayed = json::parse(replayedJson, kDeepest).value;
  leaves(recorded, "", want);
  leaves(replayed, "", got);
  // Field by field in the order of their paths; then any the replay has beyond them.
  for (const auto& [field, value] : want) {
    const auto it = got.find(field);
    if (it == got.end() || !json::same(*it->second, *value))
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
