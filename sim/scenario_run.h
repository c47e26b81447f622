// pirunamo-sim's own run of a scenario: a game created at `load`, with each dump printed as it comes.
#pragma once

#include <iosfwd>
#include <string>

#include "record/text.h"

namespace pirunamo {

// Runs a whole scenario; dumps go to out, the first error to err as "line N: ...". Returns the
// exit status: 0, or 2 after an error.
int runScenario(LineSource& lines, std::ostream& out, std::ostream& err, const std::string& sourceName);

}  // namespace pirunamo
