// The scenario language of pirunamo-sim, and the recordings written in it: one command per line,
// read and checked one at a time, so that a file of any length needs the memory of one line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/handler_call.h"
#include "record/text.h"
#include "rules/clock_time.h"
#include "rules/playfield.h"

namespace pirunamo {

// The recorder writes a `dump` with the state after every so many handlers, so a recording never
// runs more than this many between two dumps: a replay's cost is bounded by the file's length.
constexpr long long kHandlersPerDump = 2000;

// Why a file cannot be run: at a line ("line 3: unknown command 'jump'") or as a whole
// (line 0: "cannot read 'x.scn': Is a directory").
struct ScenarioError {
  long long line = 0;
  std::string message;
  std::string text() const { return line ? "line " + std::to_string(line) + ": " + message : message; }
};

// One command of a scenario, checked.
struct Command {
  enum Kind { Clock, Draws, Handler, Set, Picture, Dump } kind = Handler;
  long long line = 0;
  OleDate clock{};            // Clock
  std::vector<double> draws;  // Draws
  HandlerCall call;           // Handler
  long long count = 1;        // Handler: how many ticks a `swim N` or `swarm N` runs
  std::string name, value;    // Set: the name and its value; Picture: the image and its source
  std::string recordedState;  // Dump: the `# {...}` a recording wrote on the next line, if any
};

class ScenarioReader {
 public:
  // A recording holds only what the recorder writes: no `set` or `picture`, a `load`, at most
  // kHandlersPerDump handlers between dumps, and a JSON object as each recorded state.
  enum class Mode { Scenario, Recording };
  ScenarioReader(LineSource& lines, Mode mode, std::string sourceName);

  // The next command, or nothing at the end. Throws ScenarioError.
  std::optional<Command> next();

 private:
  std::optional<Command> command(const std::string& text);
  void readAhead();

  LineSource& lines_;
  Mode mode_;
  std::string sourceName_;
  std::string text_, ahead_;
  bool haveAhead_ = false;
  LineSource::Got aheadGot_ = LineSource::Got::End;
  long long aheadNumber_ = 0;
  bool loaded_ = false, quit_ = false;
  long long handlersSinceDump_ = 0;
};

// Sets a value as a rule would (`set NAME VALUE`), or gives the picture of another image to
// imgLurro (`picture imgLurro SOURCE`). Throws ScenarioError without a line.
void change(Playfield& field, const Command& c);

}  // namespace pirunamo
