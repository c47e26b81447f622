// pirunamo-sim --check: replays a recording and holds each of its dumps to the state the window
// recorded beside it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace pirunamo {

// Returns the exit status: 0 when every recorded state agrees, 1 at the first that differs (named on
// err with its line and field), 2 when the file cannot be replayed or records no state.
int checkRecording(const std::string& text, std::ostream& out, std::ostream& err);

// Whether a state written beside a `dump` can be compared: a JSON object, nested a few levels deep.
bool isRecordedState(const std::string& recordedJson);

// Where a replayed state first differs from a recorded one, field by field in the recording's
// order ("/imgLurro/Left: recorded 3015, replayed 3000"), or nothing when they agree. Throws
// std::invalid_argument when the recorded state is not a JSON object.
std::optional<std::string> firstDifference(const std::string& recordedJson, const std::string& replayedJson);

}  // namespace pirunamo
