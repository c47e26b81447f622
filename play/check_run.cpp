/*
 * Replays a recording in a game of its own, either comparing it with the states recorded in it or
 * just finding out whether it can be played. The reader supplies commands, and the target's dump
 * method is where the two uses differ. Problems leave the replay as exceptions, which the two
 * functions turn into results.
 */
#include "play/check_run.h"

#include <memory>

#include "play/playback.h"
#include "record/check.h"
#include "record/scripted_seams.h"

namespace pirunamo {
namespace {

// A game of the check's own; its dumps are held to the recorded states, or only taken.
class CheckTarget final : public Playback::OwnGame {
 public:
  CheckTarget(ScriptedSeams& seams, bool compare) : OwnGame(seams), compare_(compare) {}

  void dump(const Command& c) override {
    // Without comparing, a dump just has the seams drop their calls and can't throw Departed.
    if (!compare_) return seams_.dropCalls();
    // Counts only dumps that carry a recorded state.
    if (!c.recordedState.empty()) ++checked;
    // Throwing ends the replay at the first difference.
    if (std::optional<std::string> d = departure(c, field_, seams_)) throw Departed{std::move(*d)};
  }

  struct Departed {
    std::string where;
  };
  long long checked = 0;

 private:
  bool compare_;
};

}  // namespace

// The first value is 0 for agreement, 1 for a difference and 2 when the recording can't be
// checked.
CheckOutcome checkOutcome(LineSource& lines, const std::string& sourceName) {
  ScenarioReader reader(lines, ScenarioReader::Mode::Recording, sourceName);
  ScriptedSeams seams;
  CheckTarget target(seams, true);
  try {
    Playback::playWhole(reader, seams, target);
  } catch (const CheckTarget::Departed& d) {
    return {1, d.where};
  } catch (const ScenarioError& e) {
    return {2, e.text(), e.line == 0};
  }
  // A replay that compared nothing would otherwise be reported as agreeing.
  if (target.checked == 0)
    return {2, "no recorded state to check (a `dump` line followed by a `# {...}` comment)", true};
  return {0, "the replay agrees with all " + std::to_string(target.checked) + " recorded states", true};
}

// An empty result means the whole recording played through.
std::optional<ScenarioError> replayable(LineSource& lines, const std::string& sourceName) {
  ScenarioReader reader(lines, ScenarioReader::Mode::Recording, sourceName);
  ScriptedSeams seams;
  CheckTarget target(seams, false);
  try {
    Playback::playWhole(reader, seams, target);
  } catch (const ScenarioError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace pirunamo
