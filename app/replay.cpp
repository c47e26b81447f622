/*
 * Plays a recorded game into the window: a timer advances the replay to the time elapsed since
 * start(), and the replay calls back here with what it has to show.
 */
#include "app/replay.h"

#include <utility>

#include "window/looks.h"

namespace pirunamo::app {

Replay::Replay(std::FILE* file, std::string name, SoundCues& sounds)
    : file_(file), lines_(file), replay_(lines_, std::move(name), sounds) {}

void Replay::start(window::FieldWindow& window) {
  // Set first, because run() and field() use this pointer without a null check once the replay
  // calls them.
  window_ = &window;
  window.startReplay();
  clock_.start();
  replay_.start(*this, 0);
  pace_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&pace_, &QTimer::timeout, [this] {
    // Elapsed time, not a count of ticks, sets the position, so a late tick adds no drift:
    // 16,500,000 ns is 16.5 ms.
    if (!replay_.advance(static_cast<double>(clock_.nsecsElapsed()) / 1e6)) pace_.stop();
  });
  pace_.start(5);
}

void Replay::title(std::string_view state) {
  if (window_)
    window_->setWindowTitle(window::kTitle + QStringLiteral(" — ") +
                            QString::fromUtf8(state.data(), static_cast<qsizetype>(state.size())));
}

void Replay::said(const std::string& line) { std::fprintf(stderr, "pirunamo: %s\n", line.c_str()); }

void Replay::finalState(const std::string& json) {
  // The state it ended in, for whoever started it; the window stays open on the result.
  std::printf("%s\n", json.c_str());
  std::fflush(stdout);
}

}  // namespace pirunamo::app
