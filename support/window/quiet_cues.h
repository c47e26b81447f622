// Cues that play nothing, for window tests that need no sound.
#pragma once

#include "rules/seams.h"

namespace pirunamo::window {

class QuietCues final : public SoundCues {
 public:
  void play(std::string_view) override {}
};

}  // namespace pirunamo::window
