// A scenario or recording played through a game: the seams as the file sets them, the handlers in
// its order, run at once (pirunamo-sim) or paced as the window's timers would run them (--replay).
#pragma once

#include <limits>
#include <memory>

#include "record/scenario.h"
#include "record/scripted_seams.h"

namespace pirunamo {

class Playback {
 public:
  // Where the handlers run: a game of the simulator's own, or the window's.
  class Target {
   public:
    virtual ~Target() = default;
    virtual void run(const HandlerCall& call) = 0;  // a handler, through dispatch()
    virtual const Playfield& field() const = 0;
    virtual void dump(const Command& c) = 0;  // a `dump` line, with the seams' calls since the last
    virtual void change(const Command&) {}    // `set` and `picture`, which only a scenario holds
  };

  // A target with a game of its own, created at `load` on the seams the file drives: what
  // pirunamo-sim and --check play.
  class OwnGame : public Target {
   public:
    explicit OwnGame(ScriptedSeams& seams) : seams_(seams) {}
    void run(const HandlerCall& call) override;
    const Playfield& field() const override { return field_; }

   protected:
    ScriptedSeams& seams_;
    Playfield field_;
    std::unique_ptr<Game> game_;
  };

  // A time that every tick is due by: the whole file at once.
  static constexpr double kAtOnce = std::numeric_limits<double>::infinity();

  Playback(ScenarioReader& reader, ScriptedSeams& seams) : reader_(reader), seams_(seams) {}

  // Sets the seams as the file does before its `load`; true when there is one, to be run next.
  // Throws ScenarioError.
  bool readToLoad();
  // Runs the `load` that readToLoad() found, in target.
  void load(Target& target);
  // Runs every command due by nowMs (ms from the first advance): the ticks of `swim N` and `swarm N`
  // fall due one timer interval after the last of their kind, never two at once, and everything
  // else as soon as what comes before it has run. With a budget, stops once it has done that much
  // work (a command, a tick, or 8 bytes of a recorded state or of draws, each 1), to go on at the
  // next call. False once the file has ended. Throws ScenarioError, with the line of the command
  // that failed.
  static constexpr long long kNoBudget = std::numeric_limits<long long>::max();
  bool advance(double nowMs, Target& target, long long budget = kNoBudget);

  // Plays a whole file through target at once: what comes before `load`, the load, the rest.
  static void playWhole(ScenarioReader& reader, ScriptedSeams& seams, Target& target);

 private:
  void setSeams(const Command& c);
  void runCommand(const Command& c, Target& target);
  // Runs fn, giving a failure in it the line of the command it came from.
  template <class Fn>
  void at(long long line, Fn fn);

  ScenarioReader& reader_;
  ScriptedSeams& seams_;
  std::optional<Command> current_;
  long long ticksLeft_ = 0;                                 // of the swim or swarm in current_
  double nextSwimMs_ = -1, nextSwarmMs_ = -1, lastMs_ = 0;  // the timeline the ticks keep
  long long loadLine_ = 0;
  bool ended_ = false;
};

}  // namespace pirunamo
