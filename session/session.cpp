/*
 * Runs one game, live or replayed, and gathers what each call changed into one Changes. Public
 * methods wrap their work in call(), which hands changes_ over and empties it. Handlers run
 * through run_, which reports back to ran() or stopped(); these mark a repaint and make the tick
 * timers follow the model's. Live input passes through runForPlayer, while a replay drives the
 * same game through run(). start() must come before advance() for anything to run.
 */
#include "session/session.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "layout/keys.h"
#include "play/check_run.h"
#include "record/dump.h"

namespace pirunamo {

using Button = layout::WidgetStates::Button;

// stack_ is built from field_ and credit_, so both must stay declared before it in the class.
Session::Session()
    : credit_(layout::creditLine()), stack_(layout::stackOf(field_, credit_)), title_(layout::kTitle) {}

Session::Session(Play how) : Session() {
  // Only addresses are kept: the caller's clock and random source must outlive the session.
  clock_ = &how.clock;
  random_ = &how.random;
  SoundCues& cues = *this;
  if (how.record == Play::Record::ToFile)
    recorder_ = std::make_unique<Recorder>(std::move(how.file), how.clock, how.random, cues);
  if (how.record == Play::Record::InMemory)
    recorder_ = std::make_unique<Recorder>(how.clock, how.random, cues);
}

Session::Session(PlayBack how) : Session() {
  if (how.lines) {
    lines_ = std::move(how.lines);
  } else {
    // The text moves into the member before the LineSource is made on it, so that the reader's
    // source lives as long as the session.
    text_ = std::move(how.text);
    lines_ = std::make_unique<LineSource>(text_);
  }
  SoundCues& cues = *this;
  // Settled before name is moved away on the next line.
  const std::string fileName = how.fileName.empty() ? how.name : how.fileName;
  replay_ = std::make_unique<Replay>(*lines_, std::move(how.name), fileName, cues);
}

Session::~Session() = default;

std::optional<std::string> Session::check(std::string_view recording) {
  LineSource lines(recording);
  return check(lines);
}

std::optional<std::string> Session::check(LineSource& lines) {
  const CheckOutcome outcome = checkOutcome(lines, "the recording");
  // Only status 2 means that it cannot be played; a recording whose states differ (status 1) still
  // plays, so it gives nothing here.
  if (outcome.status != 2) return std::nullopt;
  return outcome.line;
}

Changes Session::start(double nowMs, BannerScroll& banner) {
  return call([&] {
    now_ = lastNow_ = nowMs;
    // Null when the game is neither replayed nor recorded.
    HandlerLog* log = replay_ ? static_cast<HandlerLog*>(replay_.get()) : recorder_.get();
    const Seams seams = replay_     ? Seams{replay_->seams, replay_->seams, *replay_, replay_->banner(banner)}
                        : recorder_ ? Seams{*recorder_, *recorder_, *recorder_, recorder_->banner(banner)}
                                    : Seams{*clock_, *random_, static_cast<SoundCues&>(*this), banner};
    run_.emplace(static_cast<HandlerRun::Watcher&>(*this), field_, log);
    game_ = std::make_unique<Game>(field_, seams);
    if (replay_) replay_->start(*this);
    (*run_)(*game_, {HandlerCall::Load});
    // From here on a replay's failure ends the replay, with its line, rather than the game.
    if (replay_) run_->giveFaultsBack(true);
    // now_ holds a value only inside start() and advance(); elsewhere followTimers must do without
    // the time.
    now_.reset();
  });
}

Changes Session::advance(double nowMs) {
  return call([&] {
    now_ = lastNow_ = nowMs;
    if (replay_) {
      if (!replay_->ended() && !replay_->advance(nowMs)) changes_.replayEnded = true;
    } else if (run_) {
      // The tick that fell due first runs first; each timer runs at most once.
      const bool swimFirst = swim_.dueMs() <= swarm_.dueMs();
      // With swim due at 40 and swarm at 35 the swarm runs first; on a tie swim does. The second
      // timer is asked only after the first one's tick has run.
      for (const bool swim : {swimFirst, !swimFirst}) {
        if ((swim ? swim_ : swarm_).take(nowMs)) runTick({swim ? HandlerCall::Swim : HandlerCall::Swarm});
      }
    }
    now_.reset();
  });
}

double Session::nextDueMs() const {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // A replay has no due times of its own here, so it asks to be called 5 ms after the last call:
  // 1000 gives 1005.
  if (replay_) return replay_->ended() ? kNever : lastNow_ + 5;
  return std::min(swim_.dueMs(), swarm_.dueMs());
}

void Session::runTick(const HandlerCall& call) {
  // Added rather than assigned, since one advance() can run both ticks, and set before the handler
  // so that a tick that fails is reported too.
  changes_.ticks |= call.kind == HandlerCall::Swim ? Changes::kSwim : Changes::kSwarm;
  (*run_)(*game_, call);
}

void Session::runForPlayer(const HandlerCall& call) {
  // The one gate for the player's keys, presses and clicks: they are dropped before start(),
  // during a replay and after the end.
  if (run_ && !replay_ && !ended()) (*run_)(*game_, call);
}

void Session::followTimers() {
  // In a replay the recording brings the ticks, so both timers follow a default Timer, as they do
  // once the game has ended or failed.
  const bool going = run_ && !replay_ && !ended() && !run_->failed();
  for (auto [timer, model] : {std::pair{&swim_, &field_.timMove}, std::pair{&swarm_, &field_.Timer1}}) {
    // The conditional makes a copy, which the reference keeps alive to the end of the loop body.
    const Timer& followed = going ? *model : Timer{};
    if (now_)
      timer->follow(followed, *now_);
    else
      timer->follow(followed);
  }
}

void Session::ran() {
  changes_.shown = true;
  followTimers();
  // A drag ends when the spear's box is disabled under it; a hidden button lets go of the pointer.
  if (dragged_ && !(field_.Picture1[0].Visible && field_.Picture1[0].Enabled)) {
    dragged_.reset();
    widgets_.outline.reset();
  }
  for (Button b : {Button::Retry, Button::Quit}) {
    if (buttonVisible(b)) continue;
    // A hidden button loses its press, its hold and the focus, so a later release or key cannot
    // click it.
    if (widgets_.down == b) widgets_.down = Button::None;
    if (held_ == b) held_ = Button::None;
    if (widgets_.focus == b) widgets_.focus = Button::None;
  }
}

void Session::stopped(const std::exception& why) {
  failure_ = std::string("the game has stopped: ") + why.what();
  changes_.stopped = changes_.shown = true;
  followTimers();
}

Changes Session::modelChanged() {
  return call([&] { ran(); });
}

void Session::run(const HandlerCall& call) {
  // Ticks take the path that notes them in Changes, as live ones do.
  if (call.kind == HandlerCall::Swim || call.kind == HandlerCall::Swarm) return runTick(call);
  (*run_)(*game_, call);
}

void Session::title(std::string_view state) {
  title_ = std::string(layout::kTitle) + " — " + std::string(state);
  changes_.title = title_;
}

void Session::said(const std::string& line) { changes_.said.push_back(line); }

void Session::finalState(const std::string& json) { changes_.finalState = json; }

// One cue per call: a later one replaces an earlier one.
void Session::play(std::string_view file) { changes_.cue = file; }

Changes Session::keyDown(std::string_view name) {
  return call([&] {
    // A button with the keyboard focus clicks on Enter as the key goes down...
    if (name == "Enter" || name == "NumpadEnter") clickNow(widgets_.focus);
  });
}

Changes Session::keyUp(std::string_view name, bool numLock) {
  return call([&] {
    runForPlayer({HandlerCall::Key, layout::keyCode(name, numLock)});
    // ...and on Space as it comes up, after the key's own handler.
    if (name == "Space") clickNow(widgets_.focus);
  });
}

Changes Session::keyUp(int16_t keyCode, int16_t shift) {
  return call([&] {
    HandlerCall key{HandlerCall::Key, keyCode};
    key.shift = shift;
    runForPlayer(key);
  });
}

Changes Session::click(Button button) {
  return call([&] { clickNow(button); });
}

Changes Session::moveFocus(bool back) {
  return call([&] {
    // The desktop window's focus chain: the window, then its buttons in the order they were made.
    constexpr Button kChain[] = {Button::None, Button::Quit, Button::Retry};
    const auto at = std::find(std::begin(kChain), std::end(kChain), widgets_.focus) - std::begin(kChain);
    for (int step = 1; step < 3; ++step) {
      // Going back adds 2 instead of 1, modulo 3: from Retry (2) it tries Quit (1), then the
      // window (0). The window always accepts, so focus on a button always finds a place to go.
      const Button next = kChain[(at + (back ? 3 - step : step)) % 3];
      if (next == Button::None || buttonVisible(next)) {
        changes_.shown = widgets_.focus != next;
        widgets_.focus = next;
        return;
      }
    }
  });
}

void Session::clickNow(Button button) {
  // None is never visible, so a key with no button focused stops here.
  if (!buttonVisible(button)) return;
  if (button == Button::Retry) runForPlayer({HandlerCall::Retry});
  if (button == Button::Quit) runForPlayer({HandlerCall::Quit});
}

Changes Session::close() {
  // Only sets the flag: call() then sees it, reports ended once and stops the timers.
  return call([&] { field_.unloadRequested = true; });
}

bool Session::buttonVisible(Button b) const {
  return b == Button::Retry ? field_.cmdRetry.Visible : b == Button::Quit && field_.cmdQuit.Visible;
}

layout::Hover Session::hoverAt(double x, double y) const {
  return layout::hoverAt(field_, stack_, x * kTwipsPerPixel, y * kTwipsPerPixel);
}

std::string Session::state() const { return dumpJson(field_, {}); }

// Empty for a live game without a recorder and for a replay read from lines, since neither fills
// text_.
std::string Session::recording() const { return recorder_ ? recorder_->text(field_) : text_; }

void Session::flushRecording() {
  if (recorder_) recorder_->flush();
}

void Session::finishRecording() {
  if (recorder_) recorder_->finish(field_);
}

}  // namespace pirunamo
