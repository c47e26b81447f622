/*
 * Runs one game for a page, either live, with a recorder standing between the game and its clock,
 * draws and sounds, or as the playback of a recording. Handlers go through run_, whether a tick
 * from advance(), a player's input or a replay's run() asks for them. Time comes in from outside:
 * the constructor and advance() set now_, and nextDueMs() tells when to call again. Changes gather
 * in changed_ until paint() clears it.
 */
#include "web/page/session.h"

#include <algorithm>
#include <cmath>

#include "layout/keys.h"
#include "play/check_run.h"
#include "play/dispatch.h"
#include "record/dump.h"

namespace pirunamo::web {
namespace {

// The mouse button codes the handlers read, by a browser's button number.
int16_t buttonCode(int button) {
  // The codes do not follow the button numbers: middle, 1, gives 4, while right, 2, gives 2.
  switch (button) {
    case 0: return 1;
    case 1: return 4;
    case 2: return 2;
    default: return 0;
  }
}

// The right and bottom edges lie outside: x 10 with width 5 holds 10 up to, but not including, 15.
bool holds(const layout::PixelRect& r, double x, double y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

template <class Object>
layout::PixelRect rectOf(const Object& o) {
  return layout::pxRect(o.Left, o.Top, o.Width, o.Height);
}

}  // namespace

Session::Session(Hooks hooks, double nowMs)
    : hooks_(std::move(hooks)), credit_(layout::creditLine()), frame_(field_, credit_), now_(nowMs) {}

Session::Session(Clock& clock, RandomSource& random, Hooks hooks, double nowMs) : Session(std::move(hooks), nowMs) {
  recorder_ = std::make_unique<Recorder>(clock, random, cues_);
  start(*recorder_, Seams{*recorder_, *recorder_, *recorder_, recorder_->banner(banner_)});
}

Session::Session(std::string recording, std::string name, Hooks hooks, double nowMs)
    : Session(std::move(hooks), nowMs) {
  recording_ = std::move(recording);
  // Built on the member, since the parameter has been moved from and ends with the constructor.
  lines_ = std::make_unique<LineSource>(recording_);
  replay_ = std::make_unique<Replay>(*lines_, std::move(name), cues_);
  start(*replay_, Seams{replay_->seams, replay_->seams, *replay_, replay_->banner(banner_)});
  run_->giveFaultsBack(true);
  // Comes last because run() uses run_ and game_, which start() has just made.
  replay_->start(*this, nowMs);
}

Session::~Session() = default;

// Builds the runner and the game on the same field, then sends Load through them, so both must
// exist first.
void Session::start(HandlerLog& log, Seams seams) {
  run_.emplace(static_cast<HandlerRun::Front&>(*this), field_, &log);
  game_ = std::make_unique<Game>(field_, seams);
  (*run_)(*game_, {HandlerCall::Load});
}

// Only status 2 counts as a failure; with any other status the outcome's line is dropped and the
// recording passes.
std::optional<std::string> Session::check(std::string_view recording) {
  LineSource lines(recording);
  const CheckOutcome outcome = checkOutcome(lines, "the recording");
  if (outcome.status != 2) return std::nullopt;
  return outcome.line;
}

// Drops the call during a replay or once unloaded() holds, so a player's input cannot alter a
// replayed game.
template <class Handler>
void Session::runForPlayer(const HandlerCall& call, Handler handler) {
  if (!replay_ && !unloaded()) (*run_)(call, handler);
}

// Brings the timers, the drag and the button states back in line with the field, whose handlers
// may have changed it.
void Session::refresh() {
  changed_ = true;
  if (!replay_ && !unloaded()) {
    swim_.follow(field_.timMove, now_);
    swarm_.follow(field_.Timer1, now_);
  } else {
    // advance() leaves a replay's ticks to replay_, so these two do not follow the field's timers
    // then.
    swim_.follow(Timer{}, now_);
    swarm_.follow(Timer{}, now_);
  }
  // A drag ends when the spear's box is disabled under it; a hidden button lets go of the pointer.
  if (dragged_ && !(field_.Picture1[0].Visible && field_.Picture1[0].Enabled)) {
    dragged_.reset();
    widgets_.outline.reset();
  }
  using B = WidgetStates::Button;
  // If Retry is hidden while held, held_ becomes None and the later pointerUp() clicks nothing.
  for (B b : {B::Retry, B::Quit}) {
    const bool visible = b == B::Retry ? field_.cmdRetry.Visible : field_.cmdQuit.Visible;
    if (visible) continue;
    if (widgets_.down == b) widgets_.down = B::None;
    if (held_ == b) held_ = B::None;
    if (widgets_.focus == b) widgets_.focus = B::None;
  }
}

void Session::stopped(const std::exception& why) {
  failure_ = std::string("the game has stopped: ") + why.what();
  swim_.follow(Timer{}, now_);
  swarm_.follow(Timer{}, now_);
  changed_ = true;
}

int Session::advance(double nowMs) {
  // Set before any handler runs, since refresh() and stopped() pass now_ to the timers.
  now_ = nowMs;
  ticks_ = 0;
  if (replay_) {
    replay_->advance(nowMs);
    return ticks_;
  }
  // The tick that fell due first runs first; each timer runs at most once.
  const bool swimFirst = swim_.dueMs() <= swarm_.dueMs();
  // The order is fixed before either handler runs, and a tie goes to swim. With swim due at 120
  // and swarm at 100, swimFirst is false, so pass 0 takes swarm and pass 1 takes swim.
  for (int pass = 0; pass < 2; ++pass) {
    const bool swim = (pass == 0) == swimFirst;
    TickTimer& timer = swim ? swim_ : swarm_;
    if (timer.take(nowMs)) {
      (*run_)(*game_, {swim ? HandlerCall::Swim : HandlerCall::Swarm});
      ticks_ |= swim ? kSwim : kSwarm;
    }
  }
  return ticks_;
}

// A replay is due again 5 ms after the last advance() until it ends, then never.
double Session::nextDueMs() const {
  if (replay_) return replay_->ended() ? std::numeric_limits<double>::infinity() : now_ + 5;
  return std::min(swim_.dueMs(), swarm_.dueMs());
}

// Notes the tick in ticks_, which advance() returns after a replay has made its calls.
void Session::run(const HandlerCall& call) {
  if (call.kind == HandlerCall::Swim) ticks_ |= kSwim;
  if (call.kind == HandlerCall::Swarm) ticks_ |= kSwarm;
  (*run_)(*game_, call);
}

void Session::title(std::string_view state) {
  if (hooks_.title) hooks_.title(state);
}

void Session::said(const std::string& line) {
  if (hooks_.said) hooks_.said(line);
}

void Session::finalState(const std::string& json) { finalState_ = json; }

void Session::keyDown(std::string_view code) {
  // A button with the keyboard focus clicks on Enter as the key goes down.
  if (code == "Enter" || code == "NumpadEnter") click(widgets_.focus);
}

// Space reaches the key handler too; if that hides the focused button, click() finds it invisible
// and does nothing.
void Session::keyUp(std::string_view code, bool numLock) {
  const int16_t keyCode = layout::keyCode(code, numLock);
  runForPlayer({HandlerCall::Key, keyCode}, [&] { game_->Form_Keyup(keyCode, 0); });
  // ...and on Space as it comes up, after the key's own handler.
  if (code == "Space") click(widgets_.focus);
}

void Session::click(WidgetStates::Button b) {
  using B = WidgetStates::Button;
  if (b == B::Retry && field_.cmdRetry.Visible)
    runForPlayer({HandlerCall::Retry}, [&] { game_->cmdRetry_Click(); });
  if (b == B::Quit && field_.cmdQuit.Visible) runForPlayer({HandlerCall::Quit}, [&] { game_->cmdQuit_Click(); });
}

layout::PixelRect Session::buttonRect(WidgetStates::Button b) const {
  return b == WidgetStates::Button::Retry ? rectOf(field_.cmdRetry) : rectOf(field_.cmdQuit);
}

void Session::pointerDown(double x, double y, int button) {
  // Tested here as well as in runForPlayer(), because the button and drag states below change
  // without it.
  if (replay_ || unloaded()) return;
  const layout::TwipPoint at = layout::pressPoint(x, y);
  const layout::PressTaker taker = layout::pressAt(field_, frame_.stack(), at.x, at.y);
  using B = WidgetStates::Button;
  switch (taker.taker) {
    case layout::Taker::Retry:
    case layout::Taker::Quit:
      if (button != 0) return;  // a button takes only the left one
      held_ = taker.taker == layout::Taker::Retry ? B::Retry : B::Quit;
      widgets_.down = widgets_.focus = held_;
      changed_ = true;
      return;
    case layout::Taker::PictureBox:
      if (taker.box != 0 || dragged_) return;  // only the spear's box has a drag
      dragged_ = rectOf(field_.Picture1[0]);
      dragX_ = x;
      dragY_ = y;
      widgets_.outline = *dragged_;
      changed_ = true;
      return;
    case layout::Taker::Drawn: return;
    case layout::Taker::Form: break;
  }
  const int16_t code = buttonCode(button);
  // Reached only when the form itself takes the press; the handler gets the position in twips.
  runForPlayer({HandlerCall::Press, 0, at.x, at.y}, [&] { game_->Form_Mousedown(code, 0, at.x, at.y); });
}

void Session::pointerMove(double x, double y) {
  using B = WidgetStates::Button;
  if (held_ != B::None) {
    // held_ stays while the pointer strays, so the button looks pressed again when the pointer
    // returns.
    const B down = holds(buttonRect(held_), x, y) ? held_ : B::None;
    if (down != widgets_.down) {
      widgets_.down = down;
      changed_ = true;
    }
  }
  if (dragged_) {
    // Measured from the press point each time, so rounding does not build up: a box at 100 pressed
    // at 110.4 and moved to 117 is outlined at 107.
    layout::PixelRect r = rectOf(field_.Picture1[0]);
    r.x += static_cast<int>(std::lround(x - dragX_));
    r.y += static_cast<int>(std::lround(y - dragY_));
    // Safe to dereference, as dragged_ and the outline are set and reset together.
    const layout::PixelRect& o = *widgets_.outline;
    if (r.x != o.x || r.y != o.y || r.width != o.width || r.height != o.height) {
      widgets_.outline = r;
      changed_ = true;
    }
  }
}

void Session::pointerUp(double x, double y, int button) {
  using B = WidgetStates::Button;
  // Updates widgets_.down for the release point, so letting go outside the held button clicks
  // nothing.
  pointerMove(x, y);
  if (dragged_) {
    dragged_.reset();
    widgets_.outline.reset();
    changed_ = true;
  }
  if (button != 0 || held_ == B::None) return;
  // Copied before the states are cleared, and clicked last, once the press is over.
  const B clicked = widgets_.down;
  held_ = widgets_.down = B::None;
  changed_ = true;
  click(clicked);
}

layout::Hover Session::hoverAt(double x, double y) const {
  return layout::hoverAt(field_, frame_.stack(), x * kTwipsPerPixel, y * kTwipsPerPixel);
}

std::string Session::state() const { return dumpJson(field_, {}); }

// A live game's text comes from the recorder and the current field; a replay gives back its
// recording unchanged.
std::string Session::recording() const { return recorder_ ? recorder_->text(field_) : recording_; }

void Session::paint(std::span<uint8_t> rgba) {
  frame_.paint(banner_, widgets_, rgba);
  changed_ = false;
}

}  // namespace pirunamo::web
