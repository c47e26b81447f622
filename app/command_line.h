// The command line, read before any window exists so that --help and --version need no display.
#pragma once

#include <optional>
#include <string>
#include <variant>

namespace pirunamo::app {

// What the player asked for, when it is to play.
struct PlayOptions {
  std::string recordTo;    // --record FILE: every call into the rules written to FILE
  std::string replayFrom;  // --replay FILE: a recorded game played back
};

// Handles --help, --version and anything unknown (one line, status 2), printing what they ask for;
// returns the exit status when the program should end here, or what to play with.
std::variant<int, PlayOptions> readCommandLine(int argc, char** argv);

}  // namespace pirunamo::app
