// Long random plays: whatever the events, the invariants of the playfield hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "rules/game.h"
#include "rules/system_seams.h"
#include "record/scripted_seams.h"

namespace pirunamo {
namespace {

struct SteppingClock : Clock {
  OleDate t{46000.0};
  OleDate now() override { return t; }
};

void checkInvariants(const Playfield& f, uint64_t seed, int event) {
  SCOPED_TRACE("seed " + std::to_string(seed) + ", event " + std::to_string(event));
  ASSERT_TRUE(f.direction >= 1 && f.direction <= 9 && f.direction != 5) << f.direction;
  for (int16_t s : f.struck) ASSERT_TRUE(s == 0 || s == 1);
  for (const Label& j : f.Label2) {
    ASSERT_EQ(j.FontSize().units % Points::kUnitsPerPixel, 0);  // on the 0.75 pt grid
    ASSERT_GE(j.font.pixelHeight(), 11);
    ASSERT_LE(j.font.pixelHeight(), 96);
    ASSERT_TRUE(std::isfinite(j.Left.value()) && std::isfinite(j.Top.value()));
  }
  ASSERT_TRUE(std::isfinite(f.imgLurro.Left.value()) && std::isfinite(f.imgLurro.Top.value()));
  ASSERT_TRUE(std::isfinite(f.Picture1[0].Left.value()) && std::isfinite(f.Picture1[0].Top.value()));
  // Playing or ended, never a mix of the two.
  const bool playing = f.timMove.Enabled;
  ASSERT_EQ(f.Timer1.Enabled, playing);
  ASSERT_EQ(f.Text1.Visible, playing);
  ASSERT_EQ(f.Picture1[0].Enabled, playing);
  ASSERT_EQ(f.cmdRetry.Visible, !playing);
  ASSERT_EQ(f.lblLabel1.Visible, !playing);
  ASSERT_TRUE(f.hscroll >= -1 && f.hscroll <= 1 && f.vscroll >= -1 && f.vscroll <= 1);
}

// Events per seed: 40,000 in the suite; scripts/random-play.sh asks for more through
// PIRUNAMO_RANDOM_EVENTS.
int eventsPerSeed() {
  const char* asked = std::getenv("PIRUNAMO_RANDOM_EVENTS");
  return asked ? std::max(1, std::atoi(asked)) : 40000;
}

TEST(RandomPlay, InvariantsHoldThroughLongRandomEventSequences) {
  const int16_t keys[] = {37, 38, 39, 40, 97, 98, 99, 100, 101, 102, 103, 104, 105, 55,
                          56, 57, 85, 73, 79, 74, 75, 76,  32,  13,  65,  0,   48,  96};
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    std::mt19937_64 events(seed);
    SteppingClock clock;
    SystemRandom random(seed * 7919);
    ScriptedSeams sink;
    Playfield field;
    Game game(field, Seams{clock, random, sink, sink});
    game.Form_Load();
    std::uniform_int_distribution<int> kind(0, 99);
    std::uniform_real_distribution<double> x(-1000, 7000), y(-1000, 6000);
    // Now and then a press anywhere a single can reach, far outside the window.
    std::uniform_real_distribution<double> far(-3e38, 3e38);
    for (int event = 0, count = eventsPerSeed(); event < count; ++event) {
      const int k = kind(events);
      if (k < 45) {
        if (field.timMove.Enabled) game.timMove_Timer();
      } else if (k < 75) {
        if (field.Timer1.Enabled) game.Timer1_Timer();
        clock.t.days += 1.0 / 86400 / 20;
      } else if (k < 84) {
        game.Form_Keyup(keys[events() % std::size(keys)], static_cast<int16_t>(events() % 8));
      } else if (k < 88) {  // any key code at all
        game.Form_Keyup(static_cast<int16_t>(events()), static_cast<int16_t>(events() % 8));
      } else if (k < 97) {
        game.Form_Mousedown(1, 0, static_cast<float>(x(events)), static_cast<float>(y(events)));
      } else if (k < 98) {
        game.Form_Mousedown(1, 0, static_cast<float>(far(events)), static_cast<float>(far(events)));
      } else if (field.cmdRetry.Visible) {
        game.cmdRetry_Click();
      }
      checkInvariants(field, seed, event);
      if (::testing::Test::HasFatalFailure()) return;
      sink.calls.clear();
    }
  }
}

}  // namespace
}  // namespace pirunamo
