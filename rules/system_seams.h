// The real clock and random source of the program.
#pragma once

#include <random>

#include "seams.h"

namespace pirunamo {

class SystemClock final : public Clock {
 public:
  OleDate now() override;
};

// Backed by the 64-bit Mersenne Twister.
class SystemRandom final : public RandomSource {
 public:
  explicit SystemRandom(uint64_t seed = 0x5eed'0f'11a3a70ULL) : engine_(seed) {}
  double draw() override;
  void reseed(OleDate clockReading) override;

 private:
  std::mt19937_64 engine_;
  uint64_t reseeds_ = 0;
};

}  // namespace pirunamo
