// The real clock and random source.
#include "rules/system_seams.h"

#include <gtest/gtest.h>

#include <set>

#include "record/scripted_seams.h"
#include "rules/game.h"

namespace pirunamo {
namespace {

TEST(SystemRandom, DrawsLieInTheUnitIntervalAndSpreadEvenly) {
  SystemRandom random;
  int buckets[10] = {};
  for (int k = 0; k < 100000; ++k) {
    const double r = random.draw();
    ASSERT_GE(r, 0.0);
    // Guards the bucket index as well: below 1 the cast gives 0 to 9, and a failed assertion
    // leaves the test before the array is touched.
    ASSERT_LT(r, 1.0);
    ++buckets[static_cast<int>(r * 10)];
  }
  // 100000 draws over 10 buckets give 10000 each with a standard deviation of about 95, so 600
  // leaves more than six deviations for chance.
  for (int b : buckets) EXPECT_NEAR(b, 10000, 600);
}

TEST(SystemRandom, AReseedWithAnUnchangedClockNeverRepeatsTheLastDraw) {
  SystemRandom random;
  const OleDate frozen{46000.5};
  std::set<double> seen;
  for (int k = 0; k < 1000; ++k) {
    random.reseed(frozen);
    seen.insert(random.draw());
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(SystemRandom, PickdirEndsWithAFrozenClockAndNeverGivesFiveOrTheEntry) {
  struct Frozen : Clock {
    OleDate now() override { return OleDate{46000.25}; }
  } clock;
  SystemRandom random;
  ScriptedSeams rest;
  Playfield field;
  Game game(field, Seams{clock, random, rest, rest});
  std::set<int16_t> results;
  int16_t v = 0;
  for (int k = 0; k < 2000; ++k) {
    // Each result is the next call's entry, so the walk starts from 0 and then from whatever
    // direction came last.
    const int16_t entry = v;
    v = game.pickdir(v);
    ASSERT_NE(v, 5);
    ASSERT_NE(v, entry);
    results.insert(v);
  }
  EXPECT_EQ(results, (std::set<int16_t>{1, 2, 3, 4, 6, 7, 8, 9}));
}

TEST(SystemClock, ReadsWholeSeconds) {
  SystemClock clock;
  // The time is in days, so 86400 turns it into seconds; a double's rounding there is far below
  // 1e-3.
  const double seconds = clock.now().days * 86400;
  EXPECT_NEAR(seconds, std::round(seconds), 1e-3);
  EXPECT_GT(clock.now().days, 45000);  // after 2023
}

}  // namespace
}  // namespace pirunamo
