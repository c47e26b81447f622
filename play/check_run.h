// A recording run through a game of its own: pirunamo-sim --check, which holds each dump to the
// state the window recorded beside it, and the first pass of --replay.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "record/scenario.h"

namespace pirunamo {

// What a check of a recording comes to: its exit status and the one line pirunamo-sim says of it.
struct CheckOutcome {
  int status = 0;
  std::string line;           // on stdout when status is 0, on stderr otherwise
  bool aboutTheFile = false;  // a line of the program's own, which it starts with its name
};
CheckOutcome checkOutcome(LineSource& lines, const std::string& sourceName);

// Runs a whole recording through a game of its own without comparing states, as --replay does
// before it opens the window: nothing when it plays to its end, or why not.
std::optional<ScenarioError> replayable(LineSource& lines, const std::string& sourceName);

}  // namespace pirunamo
