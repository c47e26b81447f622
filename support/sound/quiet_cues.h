// Cues that play nothing, for tests that need no sound.
#pragma once

#include "rules/seams.h"

namespace pirunamo {

class QuietCues final : public SoundCues {
 public:
  void play(std::string_view) override {}
};

}  // namespace pirunamo
