// The scenario language of pirunamo-sim: one command per line, run against the rules.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "rules/clock_time.h"

namespace pirunamo {

// Runs a whole scenario; dumps go to out, the first error to err as "line N: ...".
// Returns the exit status: 0, or 2 after an error.
int runScenario(std::istream& in, std::ostream& out, std::ostream& err);

// A scenario or recording file read whole (at most 64 MiB; an hour's recording is a few MB), or
// nothing and why not: "cannot read 'PATH': Is a directory".
std::optional<std::string> readScenarioFile(const std::string& path, std::string& error);

// Every `dump` line of a scenario in order, with the state a recording wrote beside it: the
// `# {...}` comment on the line after it, or nothing.
struct DumpLine {
  long long line = 0;
  std::string recordedState;
};
std::vector<DumpLine> dumpLines(const std::string& text);

// One command of a recording, read as pirunamo-sim reads it.
struct RecordedCommand {
  enum Kind { Clock, Draws, Load, Swim, Swarm, Key, Press, Retry, Quit, Dump } kind = Load;
  long long line = 0;
  OleDate clock{};            // Clock
  std::vector<double> draws;  // Draws
  long long count = 1;        // Swim, Swarm
  int16_t code = 0;           // Key
  float x = 0, y = 0;         // Press, in twips
  std::string recordedState;  // Dump: the state written beside it, if any
};

// A whole recording, for the window to play back: the file must replay in pirunamo-sim and hold
// only what a recording holds (no `set` or `picture`). Otherwise nothing, and a "line N: ..."
// message in error.
std::optional<std::vector<RecordedCommand>> readRecording(const std::string& text, std::string& error);

}  // namespace pirunamo
