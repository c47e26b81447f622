// frmField: the one window of the game. It shows a session's game with Qt's widgets, hands the
// session the time, the keys, the presses and the buttons' clicks, and after every call shows what
// the session says changed.
#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "session/session.h"
#include "window/scene.h"

namespace pirunamo::window {

class Banner;
class DragOutline;
class KeyPreview;
class PictureWidget;
class RetryButton;

class FieldWindow : public QWidget {
 public:
  // Creates every object with its design values and starts the session (Form_Load); show() it
  // afterwards. The session's time runs from the window's first frame. sounds: the voice the cues
  // play through.
  FieldWindow(Session& session, SoundCues& sounds);
  ~FieldWindow() override;

  Session& session() { return session_; }
  Playfield& field() { return session_.model(); }
  Game& game() { return session_.game(); }
  Banner& banner() { return *banner_; }
  // After the model was set by hand (tests, tools): shows it and sets the timers to match.
  void refresh();
  // Whether a handler failed; the window then runs nothing more, and the program ends with status 2.
  bool failed() const { return session_.failed(); }

  // Told of every call's changes once they are shown, for tests and benchmarks that watch the ticks.
  std::function<void(const Changes&)> onChanges;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void closeEvent(QCloseEvent* e) override;

 private:
  // Shows what a call into the session changed: the cue, the title, a replay's lines, the model's
  // widgets and the drawn layer; then waits for the next tick.
  void apply(const Changes& c);
  // A key release held back to tell it from auto-repeat goes to the session before anything else.
  template <class Call>
  void send(Call call) {
    takePendingKey();
    apply(call());
  }
  void takePendingKey();
  void showModel();
  void schedule();
  double nowMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
  void buildSurface();
  void buildChildren();

  Session& session_;
  SoundCues& sounds_;
  Scene scene_;
  QPixmap surface_;  // background colour and picture, drawn once

  // Windowed objects, created bottom first so that each lies above the one before.
  QPushButton* quit_ = nullptr;
  RetryButton* retry_ = nullptr;
  std::array<PictureWidget*, 5> boxes_{};
  Banner* banner_ = nullptr;
  DragOutline* outline_ = nullptr;

  KeyPreview* keys_ = nullptr;
  QElapsedTimer clock_;
  QTimer ticks_{this};  // wakes the session when its next tick falls due
  bool ticking_ = false, closing_ = false;
};

}  // namespace pirunamo::window
