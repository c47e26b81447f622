#include "rules/system_seams.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace pirunamo {
namespace {

// The local time of t, by the platform's thread-safe call.
std::tm localTime(std::time_t t) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  return local;
}

}  // namespace

OleDate SystemClock::now() {
  const std::time_t t = std::time(nullptr);
  const std::tm local = localTime(t);
  const CivilTime c{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};  // no leap second
  return toOleDate(c).value_or(OleDate{});
}

SystemRandom::SystemRandom(uint64_t seed) {
  next();
  state_ += seed;
  next();
}

uint32_t SystemRandom::next() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + kIncrement;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

double SystemRandom::draw() {
  // 53 random bits give an exact double in [0, 1).
  const uint64_t high = next() >> 5, low = next() >> 6;
  return static_cast<double>(high * 67108864ULL + low) * 0x1.0p-53;
}

void SystemRandom::reseed(OleDate clockReading) {
  // Added to the state, not put in its place: an unchanged clock reading never brings back
  // an earlier sequence.
  uint64_t z = 0;
  static_assert(sizeof z == sizeof clockReading.days);
  std::memcpy(&z, &clockReading.days, sizeof z);
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  state_ += z ^ (z >> 31);
  next();
}

}  // namespace pirunamo
