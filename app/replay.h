// --replay: a recorded game played back in the window, in real time. Ticks and input come from the
// file in their recorded order, paced at the timers' 30 and 50 ms; the player's own input is ignored.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <vector>

#include "tools/scenario.h"
#include "tools/scripted_seams.h"
#include "window/field_window.h"

namespace pirunamo::app {

// Builds the window on the recording's clock and draws: pass it as the window's clock, random
// source, sound cues and handler log. Cues are heard and scrolls seen as usual, and noted as
// pirunamo-sim notes them, so that each state can be held to the recorded one.
class Replay final : public window::HandlerLog, public SoundCues, public BannerScroll {
 public:
  // Gives the seams what the recording sets before `load`: build the window after this.
  Replay(std::vector<RecordedCommand> commands, SoundCues& sounds);
  // Plays the rest back in the window, from now.
  void start(window::FieldWindow& window);

  ScriptedSeams seams;
  void play(std::string_view file) override;
  void scroll(int32_t chars, int32_t lines) override;
  BannerScroll& banner(BannerScroll& real) override;
  void begin() override {}
  void ran(const window::HandlerCall&, const Playfield&) override {}

 private:
  void catchUp();  // runs every command whose time has come
  void run(const RecordedCommand& c);
  void finish();

  std::vector<RecordedCommand> commands_;
  SoundCues& sounds_;
  BannerScroll* banner_ = nullptr;
  window::FieldWindow* window_ = nullptr;
  size_t next_ = 0;
  long long ticksLeft_ = 0;                                 // of the swim or swarm command at next_
  double nextSwimMs_ = 30, nextSwarmMs_ = 50, lastMs_ = 0;  // the timeline the ticks keep
  bool differed_ = false;
  QElapsedTimer clock_;
  QTimer pace_;
};

}  // namespace pirunamo::app
