// The real clock and random source of the program.
#pragma once

#include <cstdint>

#include "rules/seams.h"

namespace pirunamo {

class SystemClock final : public Clock {
 public:
  OleDate now() override;
};

// Backed by PCG32 (XSH RR, 64-bit state): cheap to reseed, so a reseed before every
// draw costs no more than the draw itself.
class SystemRandom final : public RandomSource {
 public:
  explicit SystemRandom(uint64_t seed = 0x853c49e6748fea9bULL);
  double draw() override;
  void reseed(OleDate clockReading) override;

 private:
  uint32_t next();

  uint64_t state_ = 0;
  static constexpr uint64_t kIncrement = 0xda3e39cb94b95bdbULL;  // any odd stream constant
};

}  // namespace pirunamo
