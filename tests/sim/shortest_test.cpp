// The numbers of a dump are written as C++'s to_chars writes them (the shortest decimal that reads
// back the same, plain or with an exponent, whichever is shorter), on every platform; here they are
// held to to_chars itself over random bit patterns of both widths.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>

#include "record/dump.h"

namespace {

template <class T, class Bits>
void holdToToChars(Bits mask) {
  std::mt19937_64 bits(11);
  for (int i = 0; i < 300000; ++i) {
    // Every exponent, and as often numbers of few digits, which are the ones that tie.
    const T v =
        i % 2 ? std::bit_cast<T>(static_cast<Bits>(bits() & mask))
              : static_cast<T>(static_cast<double>(bits() % 2000001) / std::pow(10.0, bits() % 30) - 1000);
    if (!std::isfinite(v)) continue;
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    ASSERT_EQ(pirunamo::shortest(v), std::string(buf, end)) << "bits " << std::bit_cast<Bits>(v);
  }
}

}  // namespace

TEST(Shortest, WritesWhatToCharsWritesForDoubles) { holdToToChars<double, uint64_t>(~uint64_t{0}); }

TEST(Shortest, WritesWhatToCharsWritesForSingles) { holdToToChars<float, uint32_t>(~uint32_t{0}); }
