// --replay: a recorded game played back in the window, in real time. Ticks and input come from the
// file in their recorded order, paced as the window's timers would run them; the player's own input
// is ignored.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <string>

#include "play/playback.h"
#include "window/field_window.h"

namespace pirunamo::app {

// Builds the window on the recording's clock and draws: pass it as the window's clock, random
// source, sound cues and handler log. Cues are heard and scrolls seen as usual, and noted as
// pirunamo-sim notes them, so that each state can be held to the recorded one.
class Replay final : public HandlerLog, public SoundCues, public BannerScroll, public Playback::Target {
 public:
  // Reads what the recording sets before its `load` from file, which has passed replayable()
  // and is read from where it stands (the replay closes it); name is how messages call it.
  Replay(std::FILE* file, std::string name, SoundCues& sounds);
  ~Replay() override { std::fclose(file_); }
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;
  // Plays the rest back in the window, from now.
  void start(window::FieldWindow& window);
  // The exit status it leaves: 0 when it ended as recorded, 1 when it departed from the recording,
  // 2 when the file could not be played to its end.
  int status() const { return status_; }

  ScriptedSeams seams;
  void play(std::string_view file) override;
  void scroll(int32_t chars, int32_t lines) override;
  BannerScroll& banner(BannerScroll& real) override;
  void begin() override {}
  void ran(const HandlerCall&, const Playfield&) override {}

  void run(const HandlerCall& call) override;
  const Playfield& field() const override { return window_->field(); }
  void dump(const Command& c) override;

 private:
  void catchUp();  // runs every command whose time has come
  void finish();
  void printFinalState();  // once, before a quit closes the window or at the end
  void title(const QString& state);

  std::FILE* file_;
  std::string name_;
  LineSource lines_;
  ScenarioReader reader_;
  Playback playback_;
  SoundCues& sounds_;
  BannerScroll* banner_ = nullptr;
  window::FieldWindow* window_ = nullptr;
  int status_ = 0;
  bool printed_ = false;
  QElapsedTimer clock_;
  QTimer pace_;
};

}  // namespace pirunamo::app
