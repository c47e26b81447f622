// The four seams through which the rules reach the outside world.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/clock_time.h"

namespace pirunamo {

// The local date and time, in whole seconds.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual OleDate now() = 0;
};

// One generator for the whole program.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A number uniform in [0, 1).
  virtual double draw() = 0;
  // Mixes a clock reading into the state without discarding it.
  virtual void reseed(OleDate clockReading) = 0;
};

// Starts a cue by its file name ("ei.wav", "kurage.wav") and returns at once.
class SoundCues {
 public:
  virtual ~SoundCues() = default;
  virtual void play(std::string_view file) = 0;
};

// Moves the banner's view by whole characters and lines.
class BannerScroll {
 public:
  virtual ~BannerScroll() = default;
  virtual void scroll(int32_t chars, int32_t lines) = 0;
};

struct Seams {
  Clock& clock;
  RandomSource& random;
  SoundCues& sounds;
  BannerScroll& banner;
};

}  // namespace pirunamo
