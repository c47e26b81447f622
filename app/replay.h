// --replay: a recorded game played back in the window, in real time, by the replay every front end
// plays (play/replay.h), paced by a timer of the event loop.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <string>

#include "play/replay.h"
#include "window/field_window.h"

namespace pirunamo::app {

// Builds the window on the recording's clock and draws: pass seams() as the window's clock and
// random source, and the replay() as its sound cues and handler log.
class Replay final : private pirunamo::Replay::Front {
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
  int status() const { return replay_.status(); }

  ScriptedSeams& seams() { return replay_.seams; }
  pirunamo::Replay& replay() { return replay_; }

 private:
  void run(const HandlerCall& call) override { window_->runHandler(call); }
  const Playfield& field() const override { return window_->field(); }
  void title(std::string_view state) override;
  void said(const std::string& line) override;
  void finalState(const std::string& json) override;

  std::FILE* file_;
  LineSource lines_;
  pirunamo::Replay replay_;
  window::FieldWindow* window_ = nullptr;
  QElapsedTimer clock_;
  QTimer pace_;
};

}  // namespace pirunamo::app
