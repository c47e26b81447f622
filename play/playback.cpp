/*
 * Takes commands from the reader one at a time and hands each to a Target, which holds the game.
 * readToLoad() comes first, then the load, then advance() until it returns false. A command still
 * waiting for its time stays in current_ between calls, and both kinds of tick share lastMs_, so
 * the file's order holds however the calls are spaced.
 */
#include "play/playback.h"

#include <algorithm>

#include "play/dispatch.h"

namespace pirunamo {

template <class Fn>
void Playback::at(long long line, Fn fn) {
  try {
    fn();
  } catch (const NoDrawQueued& e) {
    throw ScenarioError{line, e.what()};
  } catch (ScenarioError& e) {
    // A line set deeper down is kept; the rethrow passes on this same object with its line filled
    // in.
    if (!e.line) e.line = line;
    throw;
  }
}

bool Playback::readToLoad() {
  while (const std::optional<Command> c = reader_.next()) {
    if (c->kind == Command::Handler && c->call.kind == HandlerCall::Load) {
      loadLine_ = c->line;
      return true;
    }
    setSeams(*c);  // only clock and draws come before it
  }
  // With no `load` the reader is spent, so advance() returns false at once.
  ended_ = true;
  return false;
}

void Playback::load(Target& target) {
  at(loadLine_, [&] { target.run({HandlerCall::Load}); });
}

bool Playback::advance(double nowMs, Target& target, long long budget) {
  for (long long work = 0; !ended_; ++work) {
    if (work >= budget) return true;
    if (!current_) {
      current_ = reader_.next();
      if (!current_) {
        ended_ = true;
        break;
      }
      ticksLeft_ = current_->count;
    }
    const Command& c = *current_;
    const bool tick =
        c.kind == Command::Handler && (c.call.kind == HandlerCall::Swim || c.call.kind == HandlerCall::Swarm);
    if (!tick) {
      runCommand(c, target);
      // With the loop's own step, a 4000-byte state costs 501.
      work += static_cast<long long>((c.recordedState.size() + c.draws.size() * 8) / 8);
      current_.reset();
      continue;
    }
    if (ticksLeft_ == 0) {  // `swim 0`
      current_.reset();
      continue;
    }
    const bool swim = c.call.kind == HandlerCall::Swim;
    double& due = swim ? nextSwimMs_ : nextSwarmMs_;
    const Timer& timer = swim ? target.field().timMove : target.field().Timer1;
    if (due < 0) due = timer.Interval;
    // Holds file order across the two timers: after swims at 50, 100 and 150, a swarm due at 100
    // runs at 150.
    due = std::max(due, lastMs_);
    if (due > nowMs) return true;
    lastMs_ = due;
    // Set before the handler runs, so if that changes Interval, the next tick still keeps the old
    // one.
    due += std::max(timer.Interval, 1);
    at(c.line, [&] { target.run(c.call); });
    if (--ticksLeft_ == 0) current_.reset();
  }
  return false;
}

void Playback::OwnGame::run(const HandlerCall& call) {
  if (call.kind == HandlerCall::Load) game_ = std::make_unique<Game>(field_, seams_.seams());
  dispatch(*game_, call);
}

void Playback::playWhole(ScenarioReader& reader, ScriptedSeams& seams, Target& target) {
  Playback playback(reader, seams);
  if (playback.readToLoad()) playback.load(target);
  playback.advance(kAtOnce, target);
}

void Playback::setSeams(const Command& c) {
  if (c.kind == Command::Clock) seams_.clock = c.clock;
  if (c.kind == Command::Draws) seams_.draws.insert(seams_.draws.end(), c.draws.begin(), c.draws.end());
}

void Playback::runCommand(const Command& c, Target& target) {
  switch (c.kind) {
    case Command::Clock:
    case Command::Draws: setSeams(c); break;
    case Command::Handler: at(c.line, [&] { target.run(c.call); }); break;
    case Command::Set:
    case Command::Picture: at(c.line, [&] { target.change(c); }); break;
    case Command::Dump: at(c.line, [&] { target.dump(c); }); break;
  }
}

}  // namespace pirunamo
