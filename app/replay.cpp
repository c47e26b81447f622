#include "app/replay.h"

#include <utility>

#include "record/check.h"
#include "record/dump.h"
#include "window/looks.h"

namespace pirunamo::app {

Replay::Replay(std::FILE* file, std::string name, SoundCues& sounds)
    : file_(file),
      name_(std::move(name)),
      lines_(file),
      reader_(lines_, ScenarioReader::Mode::Recording, name_),
      playback_(reader_, seams),
      sounds_(sounds) {
  playback_.readToLoad();  // the window's own Form_Load is the `load`
}

void Replay::start(window::FieldWindow& window) {
  window_ = &window;
  window.startReplay();
  title(QStringLiteral("replaying"));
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

void Replay::run(const HandlerCall& call) {
  if (call.kind == HandlerCall::Quit) printFinalState();  // the state the game is left in
  window_->runHandler(call);
}

void Replay::dump(const Command& c) {
  const std::optional<std::string> difference = departure(c, window_->field(), seams);
  if (!difference || status_ != 0) return;
  std::fprintf(stderr, "pirunamo: the replay departs from the recording at %s\n",
               difference->c_str());
  status_ = 1;
  title(QStringLiteral("replaying, departed from the recording at line %1").arg(c.line));
}

void Replay::catchUp() {
  // Nothing thrown may leave for the event loop: a failure ends the replay with its line.
  try {
    if (playback_.advance(static_cast<double>(clock_.nsecsElapsed()) / 1e6, *this)) return;
  } catch (const ScenarioError& e) {
    std::fprintf(stderr, "pirunamo: cannot replay %s: %s\n", name_.c_str(), e.text().c_str());
    status_ = 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pirunamo: cannot replay %s: %s\n", name_.c_str(), e.what());
    status_ = 2;
  }
  finish();
}

void Replay::finish() {
  pace_.stop();
  printFinalState();
  if (status_ == 0) std::fputs("pirunamo: the replay has ended as recorded\n", stderr);
  title(status_ == 0   ? QStringLiteral("replay ended as recorded")
        : status_ == 1 ? QStringLiteral("replay ended, departed from the recording")
                       : QStringLiteral("replay stopped: the recording cannot be played on"));
}

void Replay::printFinalState() {
  if (std::exchange(printed_, true)) return;
  // The state it ended in, for whoever started it; the window stays open on the result.
  std::printf("%s\n", dumpJson(window_->field(), {}).c_str());
  std::fflush(stdout);
}

void Replay::title(const QString& state) {
  if (window_) window_->setWindowTitle(window::kTitle + QStringLiteral(" — ") + state);
}

}  // namespace pirunamo::app
