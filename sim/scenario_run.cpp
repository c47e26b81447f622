/*
 * Runs a scenario or checks a recording for the command line, turning each outcome into printed
 * text and an exit status. In a scenario run Playback reads commands and drives SimTarget, which
 * prints the dumps; a failed write leaves as an exception and becomes status 2.
 */
#include "sim/scenario_run.h"

#include <memory>
#include <ostream>

#include "play/check_run.h"
#include "play/playback.h"
#include "record/dump.h"
#include "record/scenario.h"
#include "record/scripted_seams.h"

namespace pirunamo {
namespace {

// The game pirunamo-sim plays: created at `load`, with each dump printed as it comes.
class SimTarget final : public Playback::OwnGame {
 public:
  SimTarget(ScriptedSeams& seams, std::ostream& out) : OwnGame(seams), out_(out) {}

  void run(const HandlerCall& call) override {
    OwnGame::run(call);
    // Printed after the handler has run, so a quit shows in the output without a dump command.
    if (call.kind == HandlerCall::Quit) print("{\"unloaded\":true}");
  }
  void dump(const Command&) override { print(dumpJson(field_, seams_.takeCalls(), seams_.takeLeftOut())); }
  void change(const Command& c) override { pirunamo::change(field_, c); }

  // Dumps that could not be written are an error, not a success.
  struct WriteFailed {};
  void flushed() {
    // Buffered output may fail only when it is flushed, so the stream is tested again after it.
    out_.flush();
    if (!out_) throw WriteFailed{};
  }

 private:
  void print(const std::string& line) {
    out_ << line << '\n';
    if (!out_) throw WriteFailed{};
  }

  std::ostream& out_;
};

}  // namespace

int runScenario(LineSource& lines, std::ostream& out, std::ostream& err, const std::string& sourceName) {
  ScenarioReader reader(lines, ScenarioReader::Mode::Scenario, sourceName);
  ScriptedSeams seams;
  SimTarget target(seams, out);
  try {
    Playback::playWhole(reader, seams, target);
    target.flushed();
    return 0;
  } catch (const SimTarget::WriteFailed&) {
  } catch (const ScenarioError& e) {
    try {
      // The dumps made before the error go out ahead of its message; if they cannot be written,
      // that is reported instead.
      target.flushed();
    } catch (const SimTarget::WriteFailed&) {
      err << "pirunamo-sim: cannot write the dumps to standard output\n";
      return 2;
    }
    // A line of 0 means no place in the scenario, so the program's name leads the message.
    err << (e.line ? "" : "pirunamo-sim: ") << e.text() << '\n';
    return 2;
  }
  // Reached only through the empty WriteFailed handler above.
  err << "pirunamo-sim: cannot write the dumps to standard output\n";
  return 2;
}

int checkRecording(LineSource& lines, std::ostream& out, std::ostream& err, const std::string& sourceName) {
  const CheckOutcome o = checkOutcome(lines, sourceName);
  (o.status == 0 ? out : err) << (o.aboutTheFile ? "pirunamo-sim: " : "") << o.line << '\n';
  return o.status;
}

}  // namespace pirunamo
