// pirunamo-sim --check: replays a recording and holds each of its dumps to the state the window
// recorded beside it.
#pragma once

#include <iosfwd>
#include <string>

namespace pirunamo {

// Returns the exit status: 0 when every recorded state agrees, 1 at the first that differs (named on
// err with its line and field), 2 when the file cannot be replayed or records no state.
int checkRecording(const std::string& text, std::ostream& out, std::ostream& err);

}  // namespace pirunamo
