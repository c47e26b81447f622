// Cues that play nothing: for a build without the sound layer, and for tests.
#pragma once

#include "rules/seams.h"

namespace pirunamo::window {

class QuietCues final : public SoundCues {
 public:
  void play(std::string_view) override {}
};

}  // namespace pirunamo::window
