// Plays the game's sound cues from the folder of the executable through Qt Multimedia.
#pragma once

#include <QString>
#include <memory>
#include <string_view>

#include "rules/seams.h"

class QThread;

namespace pirunamo {

class QtSoundCues final : public SoundCues {
 public:
  // programFolder: the folder that holds the executable; cue files are looked for there.
  explicit QtSoundCues(QString programFolder);
  ~QtSoundCues() override;
  QtSoundCues(const QtSoundCues&) = delete;
  QtSoundCues& operator=(const QtSoundCues&) = delete;

  // Hands the cue to the sound thread and returns: there it stops the cue that is playing, if any, and
  // starts this one; a file that can't be played gives a beep, and with no output device nothing sounds.
  void play(std::string_view file) override;

  // The full path under which a cue file is looked for.
  QString pathOf(std::string_view file) const;

  // What a cue that can't be played sounds like instead: a short soft beep.
  static constexpr int kBeepHz = 1000;
  static constexpr int kBeepMs = 120;

 private:
  class Worker;

  QString folder_;
  std::unique_ptr<QThread> thread_;
  Worker* worker_;  // lives on thread_ and is deleted there when it finishes
};

}  // namespace pirunamo
