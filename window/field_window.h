// frmField: the one window of the game. It holds the playfield model, runs the game's handlers
// for its events and shows whatever the model says after each of them.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "rules/game.h"
#include "rules/playfield.h"
#include "play/handler_log.h"
#include "play/handler_run.h"
#include "window/scene.h"

namespace pirunamo::window {

class Banner;
class DragOutline;
class KeyPreview;
class PictureWidget;
class RetryButton;

class FieldWindow : public QWidget, private HandlerRun::Front {
 public:
  // Creates every object with its design values and runs Form_Load; show() it afterwards.
  // log, if given, is told of every handler the window runs (a recording).
  FieldWindow(Clock& clock, RandomSource& random, SoundCues& sounds, HandlerLog* log = nullptr);
  ~FieldWindow() override;

  Playfield& field() { return field_; }
  Game& game() { return *game_; }
  Banner& banner() { return *banner_; }
  // Shows what the model says now and sets the timers going or stopped to match it.
  void refresh() override;
  // From now on the window's own timers and the player's keys, presses and buttons run nothing:
  // a replay runs the handlers instead, through runHandler().
  void startReplay();
  // Runs the handler a call names (a key with no Shift, a press with the left button), then
  // refresh()es.
  void runHandler(const HandlerCall& call);
  // Whether a handler failed; the window then runs nothing more, and the program ends with status 2.
  bool failed() const { return run_.failed(); }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void closeEvent(QCloseEvent* e) override;

 private:
  // What the player's keys, presses and buttons ask for: nothing while a replay plays the game.
  template <class Handler>
  void runForPlayer(const HandlerCall& call, Handler handler) {
    if (!replaying_) run_(call, handler);
  }
  // A key release held back to tell it from auto-repeat runs before any later event's handler.
  void takePendingKey() override;
  // A handler failed: one line, the timers stopped, and the program ends with status 2.
  void stopped(const std::exception& why) override;
  void buildSurface();
  void buildChildren();
  void syncTimer(QTimer& timer, const Timer& model);

  Playfield field_;
  const Label credit_;  // Label1: layout only, no rule touches it
  Scene scene_;
  QPixmap surface_;  // background colour and picture, drawn once

  // Windowed objects, created bottom first so that each lies above the one before.
  QPushButton* quit_ = nullptr;
  RetryButton* retry_ = nullptr;
  std::array<PictureWidget*, 5> boxes_{};
  Banner* banner_ = nullptr;
  DragOutline* outline_ = nullptr;

  HandlerLog* log_ = nullptr;
  HandlerRun run_{*this, field_, log_};  // every handler runs through it
  bool replaying_ = false;
  std::unique_ptr<Game> game_;
  KeyPreview* keys_ = nullptr;
  QTimer swim_{this}, swarm_{this};  // named timMove and Timer1
};

}  // namespace pirunamo::window
