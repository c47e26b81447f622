// pirunamo-sim's two runs: a scenario through a game created at `load`, with each dump printed as it
// comes, and a recording checked against the states it records.
#pragma once

#include <iosfwd>
#include <string>

#include "record/text.h"

namespace pirunamo {

// Runs a whole scenario; dumps go to out, the first error to err as "line N: ...". Returns the
// exit status: 0, or 2 after an error.
int runScenario(LineSource& lines, std::ostream& out, std::ostream& err, const std::string& sourceName);

// The check of a recording, printed: the exit status is 0 when every recorded state agrees (said on
// out), 1 at the first that differs (named on err with its line and field), 2 when the file cannot
// be replayed or records no state.
int checkRecording(LineSource& lines, std::ostream& out, std::ostream& err, const std::string& sourceName);

}  // namespace pirunamo
