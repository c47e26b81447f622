// The ways a game ends besides its close box: SIGINT (Ctrl+C), SIGTERM and SIGHUP close the window
// as the close box does, and a display that goes away still lets the game say its last words.
#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;
class QWidget;

namespace pirunamo::window {

class QuitSignals final {
 public:
  // From here on each of the three closes `window`, once; a second one ends the program at once. A
  // signal ignored when the program started (nohup ignores SIGHUP) stays ignored.
  explicit QuitSignals(QWidget& window);
  ~QuitSignals();

  // Once the window has closed and all is written: ends the program by the signal that closed the
  // window, so that whoever started it sees that (a shell stops its script on Ctrl+C). Returns when
  // no signal did.
  void endAsSignalled();

 private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

// While one lives, `lastWords` runs once if the display goes away under the game: Qt then ends the
// process without returning to main, after a warning, with exit(1) on X11 and with _exit(1) on
// Wayland, from one of its own threads there. The words run on the thread that made this one.
class OnLostDisplay final {
 public:
  explicit OnLostDisplay(std::function<void()> lastWords);
  ~OnLostDisplay();

 private:
  std::function<void()> lastWords_;
};

}  // namespace pirunamo::window
