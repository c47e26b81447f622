// Plays the game's sound cues from the folder of the executable through Qt Multimedia.
#pragma once

#include <QString>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "rules/seams.h"

namespace pirunamo {

class QtSoundCues final : public SoundCues {
 public:
  // programFolder: the folder that holds the executable; cue files are looked for there.
  explicit QtSoundCues(QString programFolder);
  ~QtSoundCues() override;
  QtSoundCues(const QtSoundCues&) = delete;
  QtSoundCues& operator=(const QtSoundCues&) = delete;

  // Stops the cue that is playing, if any, and starts this one; a file that can't be played gives a beep.
  void play(std::string_view file) override;

  // The full path under which a cue file is looked for.
  QString pathOf(std::string_view file) const;

  // What a cue that can't be played sounds like instead: a short soft beep.
  static constexpr int kBeepHz = 1000;
  static constexpr int kBeepMs = 120;

 private:
  struct Player;
  Player* playerFor(std::string_view file);
  Player* beep();

  QString folder_;
  // One player per file for the whole run; a null entry marks a file that can't be played.
  std::map<std::string, std::unique_ptr<Player>, std::less<>> players_;
  std::unique_ptr<Player> beep_;
  bool triedBeep_ = false;
  Player* current_ = nullptr;
};

}  // namespace pirunamo
