// The command line, read before any window exists so that --help and --version need no display.
#pragma once

#include <optional>

namespace pirunamo::app {

// Handles --help, --version and anything unknown (one line, status 2), printing what they ask for;
// returns the exit status when the program should end here, nothing when it should play.
std::optional<int> readCommandLine(int argc, char** argv);

}  // namespace pirunamo::app
