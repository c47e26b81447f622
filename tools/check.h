// pirunamo-sim --check and the checks --replay makes: a recording replayed through a game of its
// own, each of its dumps held to the state the window recorded beside it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "tools/scenario.h"
#include "tools/scripted_seams.h"

namespace pirunamo {

// Returns the exit status: 0 when every recorded state agrees, 1 at the first that differs (named on
// err with its line and field), 2 when the file cannot be replayed or records no state.
int checkRecording(LineSource& lines, std::ostream& out, std::ostream& err, const std::string& sourceName);

// Runs a whole recording through a game of its own without comparing states, as --replay does
// before it opens the window: nothing when it plays to its end, or why not.
std::optional<ScenarioError> replayable(LineSource& lines, const std::string& sourceName);

// Why a state written beside a `dump` cannot be compared, or nothing when it can: it must be a JSON
// object, nested a few levels deep, its numbers finite.
std::optional<std::string> stateFault(const std::string& recordedJson);

// Where a replayed state first differs from a recorded one, field by field in the order of their
// paths ("/imgLurro/Left: recorded 3015, replayed 3000"), or nothing when they agree. The recorded state must have passed
// stateFault().
std::optional<std::string> firstDifference(const std::string& recordedJson, const std::string& replayedJson);

// At a `dump` of a recording: takes the seams' calls since the last dump and, when the dump has a
// recorded state, gives where the field and those calls differ from it ("line 9: the replay
// differs at ...").
std::optional<std::string> departure(const Command& dump, const Playfield& field, ScriptedSeams& seams);

}  // namespace pirunamo
