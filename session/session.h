// One game as every front end plays it, with no toolkit: the playfield and its handlers, the two tick
// timers, the recorder or the replay, the buttons' and the drag's states, press routing and the key
// table. A front end gives it the time, the keys and the pointer, and after every call shows what the
// call's Changes say: it repaints, starts a cue, sets the title, says a line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layout/pointing.h"
#include "layout/widget_states.h"
#include "play/handler_run.h"
#include "play/replay.h"
#include "play/tick_timer.h"
#include "record/recorder.h"

namespace pirunamo {

// What one call into a session changed, for its front end to show.
struct Changes {
  static constexpr int kSwim = 1, kSwarm = 2;
  bool shown = false;             // what shows changed (the model, the widgets' states): repaint
  int ticks = 0;                  // which ticks ran: kSwim, kSwarm
  std::string cue;                // the cue to start now ("ei.wav"), cutting off the one playing
  std::string title;              // the window's new title, when it changed
  std::vector<std::string> said;  // lines for the player, in order: a replay's
  std::string finalState;         // a replay's final state as JSON, once: before a quit, or at its end
  bool ended = false;             // 終わる, or the close box: the window closes, nothing more runs
  bool stopped = false;           // a handler failed: nothing more runs (Session::failure says why)
  bool replayEnded = false;       // the replay has ended (Session::replayStatus says how)
};

class Session final : private HandlerRun::Watcher, private Replay::Host, private SoundCues {
 public:
  // A game played by the player on these seams, recorded into a file, into memory, or not at all.
  struct Play {
    enum class Record { No, ToFile, InMemory };
    Play(Clock& c, RandomSource& r, Record how = Record::No, RecordingFile to = {})
        : clock(c), random(r), record(how), file(std::move(to)) {}
    Clock& clock;
    RandomSource& random;
    Record record;
    RecordingFile file;  // ToFile: opened by the front end
  };
  // A recording played back at the timers' pace; the player's keys and presses run nothing meanwhile.
  struct PlayBack {
    std::string name;                   // how messages call it
    std::string fileName;               // how a failure to read it names it: name when empty
    std::unique_ptr<LineSource> lines;  // read from where they stand, once, as the replay goes;
    std::string text;                   // or, with no lines, the whole recording, kept to read from
  };

  // Makes the playfield with its design values; start() runs its Form_Load.
  explicit Session(Play how);
  // Reads the recording up to its `load`: throws ScenarioError when it cannot be read so far.
  explicit Session(PlayBack how);
  ~Session() override;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Why a recording cannot be played back, as pirunamo-sim --check says it in one line, or nothing.
  static std::optional<std::string> check(std::string_view recording);
  // The same of a recording read from lines, in the memory of its longest line.
  static std::optional<std::string> check(LineSource& lines);

  // Runs Form_Load at nowMs (ms on any steady clock); banner: the front end's text box, which the
  // swarm tick scrolls. A replay's time starts at its first advance().
  Changes start(double nowMs, BannerScroll& banner);
  // Runs what has fallen due by nowMs: at most one tick of each timer (a stall brings one late tick,
  // never a burst), or a replay's commands.
  Changes advance(double nowMs);
  // When advance() has something to do next: infinity when nothing will fall due, a time already
  // past when it should be called at once.
  double nextDueMs() const;

  // A key pressed, by the key table's names: Enter clicks the focused button.
  Changes keyDown(std::string_view name);
  // A key released, by the key table's names (a browser's KeyboardEvent.code) with Num Lock's state:
  // Form_Keyup with its key code, then Space clicks the focused button.
  Changes keyUp(std::string_view name, bool numLock);
  // A key released, by the key code and Shift state the rules take, for a front end that names its
  // keys itself (its buttons click on their own keys).
  Changes keyUp(int16_t keyCode, int16_t shift);

  // The pointer, in client-area pixels (maybe fractional), routed as the window routes it: a button
  // is held down and clicks when let go on it, the spear's box drags an outline, a press on the
  // window itself is Form_Mousedown.
  Changes pointerDown(double x, double y, MouseButton button, int16_t shift = 0);
  Changes pointerMove(double x, double y);
  Changes pointerUp(double x, double y, MouseButton button);
  // A button clicked, for a front end whose own buttons take the pointer and the keys.
  Changes click(layout::WidgetStates::Button button);
  // The keyboard focus to the next (or, back, the previous) of the window, 終わる and もう一度 that
  // show, in turn, as the desktop window's Tab, and its arrows on a focused button, move it.
  Changes moveFocus(bool back);
  // The window is closed from outside (its close box, a signal): the game ends, nothing more runs.
  Changes close();
  // The tooltip and pointer at a point (client-area pixels).
  layout::Hover hoverAt(double x, double y) const;

  // The model as it stands, and the objects drawn on it, topmost first.
  const Playfield& field() const override { return field_; }
  const Label& credit() const { return credit_; }
  const std::vector<layout::DrawnObject>& stack() const { return stack_; }
  const layout::WidgetStates& widgets() const { return widgets_; }
  // The window's title as it stands.
  const std::string& title() const { return title_; }

  // The state as the recording's `# {...}` lines write it.
  std::string state() const;
  // The recording so far, as a whole recording (a replay's: the recording it plays), when recorded
  // into memory.
  std::string recording() const;
  // Writes what the recorder holds to its file: between ticks, never inside one.
  void flushRecording();
  // The recording's closing state, then everything to its file, which takes nothing more.
  void finishRecording();

  bool replaying() const { return replay_ != nullptr; }
  bool replayEnded() const { return replay_ && replay_->ended(); }
  Replay::Status replayStatus() const { return replay_ ? replay_->status() : Replay::AsRecorded; }
  // 終わる, or the window closed: the game is over and runs nothing more.
  bool ended() const { return field_.unloadRequested; }
  // Whether a handler failed, and why ("the game has stopped: ..."); the game then runs nothing more.
  bool failed() const { return run_ && run_->failed(); }
  const std::string& failure() const { return failure_; }

  // For tests and tools that set the model or run a handler by hand: the model itself, its game, and
  // the timers made to follow it afterwards.
  Playfield& model() { return field_; }
  Game& game() { return *game_; }
  Changes modelChanged();

 private:
  Session();
  // Runs fn and gives back what it changed.
  template <class Fn>
  Changes call(Fn fn) {
    fn();
    if (field_.unloadRequested && !unloadShown_) {
      unloadShown_ = changes_.ended = true;
      followTimers();
    }
    Changes done = std::move(changes_);
    changes_ = {};
    return done;
  }
  void runForPlayer(const HandlerCall& call);
  void clickNow(layout::WidgetStates::Button button);
  void moveNow(double x, double y);
  void runTick(const HandlerCall& call);
  void followTimers();
  layout::PixelRect buttonRect(layout::WidgetStates::Button b) const;
  bool buttonVisible(layout::WidgetStates::Button b) const;
  // HandlerRun::Watcher
  void ran() override;
  void stopped(const std::exception& why) override;
  // Replay::Host
  void run(const HandlerCall& call) override;
  void title(std::string_view state) override;
  void said(const std::string& line) override;
  void finalState(const std::string& json) override;
  // SoundCues: the cue the call gives back
  void play(std::string_view file) override;

  Playfield field_;
  const Label credit_;
  const std::vector<layout::DrawnObject> stack_;
  std::unique_ptr<Recorder> recorder_;
  std::string text_;  // a replay's whole recording, when given whole
  std::unique_ptr<LineSource> lines_;
  std::unique_ptr<Replay> replay_;
  Clock* clock_ = nullptr;
  RandomSource* random_ = nullptr;
  std::optional<HandlerRun> run_;
  std::unique_ptr<Game> game_;
  TickTimer swim_, swarm_;
  std::optional<double> now_;  // the time, inside start() and advance()
  double lastNow_ = 0;
  Changes changes_;  // of the call under way
  layout::WidgetStates widgets_;
  layout::WidgetStates::Button held_ = layout::WidgetStates::Button::None;  // the pointer went down on it
  std::optional<layout::PixelRect> dragged_;  // the spear's box when its drag began
  double dragX_ = 0, dragY_ = 0;              // where the drag began
  std::string title_, failure_;
  bool unloadShown_ = false;
};

}  // namespace pirunamo
