// Long random plays: whatever the player does, the invariants of the playfield hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "play/dispatch.h"
#include "record/scripted_seams.h"
#include "rules/game.h"
#include "rules/system_seams.h"
#include "support/play/random_player.h"

namespace pirunamo {
namespace {

struct SteppingClock : Clock {
  OleDate t{46000.0};
  // Time stands still until the test moves it on, so a play does not depend on the real clock.
  OleDate now() override { return t; }
};

// A failed ASSERT leaves only this function, so the caller has to look for a fatal failure itself
// to stop the play.
void checkInvariants(const Playfield& f, uint64_t seed, int event) {
  SCOPED_TRACE("seed " + std::to_string(seed) + ", event " + std::to_string(event));
  ASSERT_TRUE(f.direction >= 1 && f.direction <= 9 && f.direction != 5) << f.direction;
  for (int16_t s : f.struck) ASSERT_TRUE(s == 0 || s == 1);
  for (const Label& j : f.Label2) {
    ASSERT_EQ(j.FontSize().units % Points::kUnitsPerPixel, 0);  // on the 0.75 pt grid
    // A vanishing jellyfish shrinks to 11 pixels. It reaches 97 only inside a tick, which turns it
    // into 11 at once, so 96 is the most to be seen between events.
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
  // Text that is not a number reads as 0 and is raised to 1, so each seed plays at least one
  // event.
  return asked ? std::max(1, std::atoi(asked)) : 40000;
}

TEST(RandomPlay, InvariantsHoldThroughLongRandomEventSequences) {
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    RandomPlayer player(seed);
    SteppingClock clock;
    // Player and rules draw from separate generators, both seeded from the loop number that a
    // failure's trace names.
    SystemRandom random(seed * 7919);
    ScriptedSeams sink;
    Playfield field;
    Game game(field, Seams{clock, random, sink, sink});
    game.Form_Load();
    for (int event = 0, count = eventsPerSeed(); event < count; ++event) {
      const HandlerCall call = player.next(field);
      dispatch(game, call);
      // The step is 50 milliseconds written in days; no other event moves the clock.
      if (call.kind == HandlerCall::Swarm) clock.t.days += 1.0 / 86400 / 20;  // the swarm's pace
      checkInvariants(field, seed, event);
      if (::testing::Test::HasFatalFailure()) return;
      // Keeps the recorded sounds and scrolls from piling up over a long play.
      sink.calls.clear();
    }
  }
}

}  // namespace
}  // namespace pirunamo
