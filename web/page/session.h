// One game in the page, with no toolkit: the playfield and its handlers run through the same
// HandlerRun and dispatch() as the desktop window, timers kept by TickTimer, keys named as a browser
// names them, presses routed by the layout, recorded in memory by the Recorder, or a recording
// played back at the timers' pace. The page calls in with the time (ms, any steady origin) and
// repaints after every call that changed what shows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "layout/pointing.h"
#include "play/handler_run.h"
#include "play/recorder.h"
#include "play/replay.h"
#include "play/tick_timer.h"
#include "web/frame/frame.h"

namespace pirunamo::web {

class Session final : private HandlerRun::Front, private Replay::Front {
 public:
  // What the page hears from a session.
  struct Hooks {
    std::function<void(std::string_view file)> cue;     // a sound cue starts ("ei.wav")
    std::function<void(std::string_view state)> title;  // a replay's state, after the title's " — "
    std::function<void(const std::string& line)> said;  // a replay's one line for the player
  };

  // A new game, recorded, on the real clock and random source; Form_Load runs at nowMs.
  Session(Clock& clock, RandomSource& random, Hooks hooks, double nowMs);
  // A recording played back from nowMs, after its check passed (check() says nothing): the player's
  // keys and presses run nothing meanwhile. name: how messages call it.
  Session(std::string recording, std::string name, Hooks hooks, double nowMs);
  ~Session() override;

  // Why a recording cannot be played back, as pirunamo-sim --check says it in one line, or nothing.
  static std::optional<std::string> check(std::string_view recording);

  // Runs what has fallen due by nowMs: at most one tick of each timer (a stall brings one late
  // tick, never a burst), or a replay's commands. Returns which ticks ran: kSwim, kSwarm.
  static constexpr int kSwim = 1, kSwarm = 2;
  int advance(double nowMs);
  // When advance() has something to do next; infinity when nothing will fall due.
  double nextDueMs() const;

  // A key pressed: a button with the keyboard focus clicks on Enter.
  void keyDown(std::string_view code);
  // A key released (KeyboardEvent.code, and whether Num Lock is on): Form_Keyup with its key code.
  void keyUp(std::string_view code, bool numLock);
  // The pointer (client-area pixels, maybe fractional) and its buttons (0 left, 1 middle, 2 right,
  // as a browser numbers them).
  void pointerDown(double x, double y, int button);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y, int button);
  // The tooltip and pointer at a point (client-area pixels).
  layout::Hover hoverAt(double x, double y) const;

  // The state as the recording's `# {...}` lines write it.
  std::string state() const;
  // The recording so far, as a whole recording (a replay's: the recording it plays).
  std::string recording() const;
  bool replaying() const { return replay_ != nullptr; }
  bool replayEnded() const { return replay_ && replay_->ended(); }
  int replayStatus() const { return replay_ ? replay_->status() : 0; }
  // The state a replay left the game in, once it has ended or quit.
  const std::string& finalState() const { return finalState_; }
  // 終わる has asked the window to close: the game is over and runs nothing more.
  bool unloaded() const { return field_.unloadRequested; }
  // Whether a handler failed; the game then runs nothing more.
  bool failed() const { return run_ && run_->failed(); }
  const std::string& failure() const { return failure_; }

  // Whether what shows has changed since the last paint().
  bool changed() const { return changed_; }
  // Paints the client area into rgba (Frame::kBytes).
  void paint(std::span<uint8_t> rgba);
  const Playfield& field() const override { return field_; }
  const WidgetStates& widgets() const { return widgets_; }

 private:
  class Cues final : public SoundCues {
   public:
    explicit Cues(Hooks& hooks) : hooks_(hooks) {}
    void play(std::string_view file) override {
      if (hooks_.cue) hooks_.cue(file);
    }

   private:
    Hooks& hooks_;
  };

  Session(Hooks hooks, double nowMs);
  void start(HandlerLog& log, Seams seams);
  void click(WidgetStates::Button b);  // a visible button's handler
  layout::PixelRect buttonRect(WidgetStates::Button b) const;
  template <class Handler>
  void runForPlayer(const HandlerCall& call, Handler handler);
  // HandlerRun::Front
  void takePendingKey() override {}
  void refresh() override;
  void stopped(const std::exception& why) override;
  // Replay::Front
  void run(const HandlerCall& call) override;
  void title(std::string_view state) override;
  void said(const std::string& line) override;
  void finalState(const std::string& json) override;

  Hooks hooks_;
  Cues cues_{hooks_};
  Playfield field_;
  const Label credit_;
  BannerView banner_;
  Frame frame_;
  std::unique_ptr<Recorder> recorder_;
  std::string recording_;  // a replay's text, which lines_ reads
  std::unique_ptr<LineSource> lines_;
  std::unique_ptr<Replay> replay_;
  std::optional<HandlerRun> run_;  // made once the log is known
  std::unique_ptr<Game> game_;
  TickTimer swim_, swarm_;
  double now_ = 0;
  int ticks_ = 0;  // which ticks ran in this advance()
  WidgetStates widgets_;
  WidgetStates::Button held_ = WidgetStates::Button::None;  // the button the pointer went down on
  std::optional<layout::PixelRect> dragged_;  // the spear's box when its drag began
  double dragX_ = 0, dragY_ = 0;             // where the drag began
  std::string finalState_, failure_;
  bool changed_ = true;
};

}  // namespace pirunamo::web
