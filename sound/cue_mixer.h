// Feeds the output stream from memory, one cue at a time: a new cue cuts off the one before it,
// so there is never more than one to mix, and the mixer is a playhead over the current cue.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "sound/cue_file.h"

namespace pirunamo::sound {

class CueMixer {
 public:
  // Starts cue from its beginning at the next buffer; null stops the one playing.
  void start(const Cue* cue) {
    cue_ = cue;
    at_ = 0;
    silentFrames_ = 0;
  }

  // Fills out (whole stream frames) with the rest of the current cue, then silence.
  void render(std::span<int16_t> out) {
    std::size_t filled = 0;
    if (cue_) {
      filled = std::min(out.size(), cue_->samples.size() - at_);
      std::copy_n(cue_->samples.begin() + std::ptrdiff_t(at_), filled, out.begin());
      at_ += filled;
      if (at_ == cue_->samples.size()) cue_ = nullptr;
    }
    std::fill(out.begin() + std::ptrdiff_t(filled), out.end(), int16_t{0});
    silentFrames_ += (out.size() - filled) / kStreamChannels;
  }

  // Frames of silence rendered since the last cue started.
  std::size_t silentFrames() const { return silentFrames_; }

 private:
  const Cue* cue_ = nullptr;
  std::size_t at_ = 0;  // the next sample of cue_
  std::size_t silentFrames_ = 0;
};

}  // namespace pirunamo::sound
