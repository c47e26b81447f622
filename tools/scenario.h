// The scenario language of pirunamo-sim: one command per line, run against the rules.
#pragma once

#include <iosfwd>

namespace pirunamo {

// Runs a whole scenario; dumps go to out, the first error to err as "line N: ...".
// Returns the exit status: 0, or 2 after an error.
int runScenario(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace pirunamo
