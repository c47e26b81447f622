// A recorded state held to a replayed one: what --check and --replay compare at each dump.
#pragma once

#include <optional>
#include <string>

#include "record/scenario.h"
#include "record/scripted_seams.h"

namespace pirunamo {

// Why a state written beside a `dump` cannot be compared, or nothing when it can: it must be a JSON
// object, nested a few levels deep, its numbers finite.
std::optional<std::string> stateFault(const std::string& recordedJson);

// Where a replayed state first differs from a recorded one, field by field in the order of their
// paths ("/imgLurro/Left: recorded 3015, replayed 3000"), or nothing when they agree. The recorded
// state must have passed stateFault().
std::optional<std::string> firstDifference(const std::string& recordedJson, const std::string& replayedJson);

// At a `dump` of a recording: takes the seams' calls since the last dump and, when the dump has a
// recorded state, gives where the field and those calls differ from it ("line 9: the replay
// differs at ...").
std::optional<std::string> departure(const Command& dump, const Playfield& field, ScriptedSeams& seams);

}  // namespace pirunamo
