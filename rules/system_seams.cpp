#include "system_seams.h"

#include <bit>
#include <ctime>

namespace pirunamo {

OleDate SystemClock::now() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};  // no leap second
  return toOleDate(c).value_or(OleDate{});
}

double SystemRandom::draw() {
  // The top 53 bits give an exact double in [0, 1).
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void SystemRandom::reseed(OleDate clockReading) {
  // The new seed depends on the old state as well as the clock, so an unchanged clock
  // reading never brings back an earlier sequence.
  const uint64_t clockBits = std::bit_cast<uint64_t>(clockReading.days);
  engine_.seed(engine_() ^ ((clockBits + ++reseeds_) * 0x9E3779B97F4A7C15ULL));
}

}  // namespace pirunamo
