// The sound cues through the sound server (PulseAudio, or PipeWire, which speaks its protocol): one
// output stream for the whole program, fed from memory by a thread of its own.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "rules/seams.h"

namespace pirunamo::sound {

class PulseCues final : public SoundCues {
 public:
  // programFolder: the folder that holds the executable, as the file system spells it; cue files are
  // looked for there. Nothing is opened yet.
  explicit PulseCues(std::string programFolder);
  // Ends the sound thread without waiting for the server, whatever state it is in.
  ~PulseCues() override;
  PulseCues(const PulseCues&) = delete;
  PulseCues& operator=(const PulseCues&) = delete;

  // Starts the sound thread, which connects to the server and keeps reconnecting while there is none.
  // The program calls it once its first frame is on screen, so that start-up never waits for sound.
  void start();

  // Makes file the current cue and returns: the sound thread rewinds it and cuts off the one playing.
  // The file is read the first time it is played; one that can't be played gives a short beep, and
  // with no server nothing sounds. Never waits and never throws.
  void play(std::string_view file) noexcept override;

  // The full path under which a cue file is looked for.
  std::string pathOf(std::string_view file) const;

 private:
  struct Requests;
  class Engine;

  const std::string folder_;
  std::unique_ptr<Requests> requests_;
  std::unique_ptr<Engine> engine_;  // lives on the sound thread once started
  std::thread thread_;
};

}  // namespace pirunamo::sound
