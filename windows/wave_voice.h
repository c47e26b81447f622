// The cues through one voice of the multimedia library's wave output: a cue cuts off the one playing,
// a cue file that is missing or fails the check plays the beep, and with no output device nothing
// sounds and the game plays on.
#pragma once

// windows.h comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on
#include <map>
#include <string>
#include <string_view>

#include "rules/seams.h"
#include "sound/cue_file.h"

namespace pirunamo::win {

class WaveVoice final : public SoundCues {
 public:
  // folder: where the cue files lie (the .exe's own).
  explicit WaveVoice(std::wstring folder);
  ~WaveVoice() override;
  WaveVoice(const WaveVoice&) = delete;
  WaveVoice& operator=(const WaveVoice&) = delete;

  // Opens the output and reads the cues, once: after the first frame, so that neither holds it up.
  void start();
  // Starts the cue, cutting off the one playing.
  void play(std::string_view file) override;

 private:
  const sound::Cue& cue(std::string_view file);
  void stop();

  std::wstring folder_;
  std::map<std::string, sound::Cue, std::less<>> cues_;
  HWAVEOUT out_ = nullptr;
  WAVEHDR header_{};
  bool started_ = false;
};

}  // namespace pirunamo::win
