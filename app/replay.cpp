#include "app/replay.h"

#include <cstdio>

#include "tools/check.h"
#include "tools/dump.h"

namespace pirunamo::app {
namespace {

constexpr double kSwimMs = 30, kSwarmMs = 50;  // the periods of timMove and Timer1

}  // namespace

Replay::Replay(std::vector<RecordedCommand> commands, SoundCues& sounds)
    : commands_(std::move(commands)), sounds_(sounds) {
  for (; next_ < commands_.size() && commands_[next_].kind != RecordedCommand::Load; ++next_)
    run(commands_[next_]);
  ++next_;  // the window's own Form_Load is the `load`
}

void Replay::start(window::FieldWindow& window) {
  window_ = &window;
  window.startReplay();
  clock_.start();
  pace_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&pace_, &QTimer::timeout, [this] { catchUp(); });
  pace_.start(5);
}

void Replay::play(std::string_view file) {
  sounds_.play(file);
  seams.play(file);
}

void Replay::scroll(int32_t chars, int32_t lines) {
  if (banner_) banner_->scroll(chars, lines);
  seams.scroll(chars, lines);
}

BannerScroll& Replay::banner(BannerScroll& real) {
  banner_ = &real;
  return *this;
}

void Replay::catchUp() {
  const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
  while (next_ < commands_.size()) {
    const RecordedCommand& c = commands_[next_];
    if (c.kind == RecordedCommand::Swim || c.kind == RecordedCommand::Swarm) {
      if (ticksLeft_ == 0) ticksLeft_ = c.count;
      if (ticksLeft_ == 0) {  // `swim 0`
        ++next_;
        continue;
      }
      double& due = c.kind == RecordedCommand::Swim ? nextSwimMs_ : nextSwarmMs_;
      due = std::max(due, lastMs_);
      if (due > now) return;
      lastMs_ = due;
      due += c.kind == RecordedCommand::Swim ? kSwimMs : kSwarmMs;
      window_->runHandler(
          {c.kind == RecordedCommand::Swim ? window::HandlerCall::Swim : window::HandlerCall::Swarm});
      if (--ticksLeft_ > 0) continue;
    } else {
      run(c);
    }
    ++next_;
  }
  finish();
}

void Replay::run(const RecordedCommand& c) {
  using window::HandlerCall;
  switch (c.kind) {
    case RecordedCommand::Clock: seams.clock = c.clock; break;
    case RecordedCommand::Draws: seams.draws.insert(seams.draws.end(), c.draws.begin(), c.draws.end()); break;
    case RecordedCommand::Key: window_->runHandler({HandlerCall::Key, c.code}); break;
    case RecordedCommand::Press: window_->runHandler({HandlerCall::Press, 0, c.x, c.y}); break;
    case RecordedCommand::Retry: window_->runHandler({HandlerCall::Retry}); break;
    case RecordedCommand::Quit:
      finish();
      window_->runHandler({HandlerCall::Quit});
      break;
    case RecordedCommand::Dump: {
      const std::string state = dumpJson(window_->field(), seams.takeCalls(), seams.takeLeftOut());
      if (c.recordedState.empty() || differed_) break;
      if (const auto difference = firstDifference(c.recordedState, state)) {
        std::fprintf(stderr, "pirunamo: the replay differs from the recording at line %lld: %s\n", c.line,
                     difference->c_str());
        differed_ = true;
      }
      break;
    }
    default: break;
  }
}

void Replay::finish() {
  if (!pace_.isActive()) return;
  pace_.stop();
  // The state it ended in, for whoever started it; the window stays open on the result.
  std::printf("%s\n", dumpJson(window_->field(), {}).c_str());
  std::fflush(stdout);
  if (!differed_) std::fputs("pirunamo: the replay has ended as recorded\n", stderr);
}

}  // namespace pirunamo::app
