// The timers' rules every front end keeps, and a recording's ticks paced by them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/playback.h"
#include "play/tick_timer.h"

using namespace pirunamo;

namespace {

// Which of the ticks taken at each moment, for a timer of 30 ms enabled at 0.
std::vector<double> ticksAt(const std::vector<double>& moments) {
  TickTimer t;
  t.follow(Timer{30, true}, 0);
  std::vector<double> taken;
  for (double now : moments)
    if (t.take(now)) taken.push_back(now);
  return taken;
}

}  // namespace

TEST(TickTimer, FirstTickOneIntervalAfterEnablingThenOnPace) {
  EXPECT_EQ(ticksAt({0, 29.9, 30, 30.5, 59, 60, 90}), (std::vector<double>{30, 60, 90}));
}

TEST(TickTimer, ALateTickRunsOnceAndTheNextFallsDueAnIntervalLater) {
  // A stall of 200 ms: one tick at its end, none to catch up, then on pace from there.
  EXPECT_EQ(ticksAt({30, 230, 230, 231, 259, 260, 290}), (std::vector<double>{30, 230, 260, 290}));
  // Slightly late keeps the phase.
  EXPECT_EQ(ticksAt({35, 60, 95, 120}), (std::vector<double>{35, 60, 95, 120}));
}

TEST(TickTimer, DisablingStopsItAndEnablingStartsAFreshPeriod) {
  TickTimer t;
  t.follow(Timer{50, true}, 0);
  EXPECT_TRUE(t.take(50));
  t.follow(Timer{50, false}, 60);
  EXPECT_FALSE(t.take(500));
  EXPECT_EQ(t.dueMs(), std::numeric_limits<double>::infinity());
  t.follow(Timer{50, true}, 510);
  EXPECT_FALSE(t.take(559));
  EXPECT_TRUE(t.take(560));
}

namespace {

// Notes when each handler of a recording runs, on a game of its own.
class Clocked final : public Playback::OwnGame {
 public:
  using OwnGame::OwnGame;
  void run(const HandlerCall& call) override {
    OwnGame::run(call);
    ran.push_back({call.kind, now});
  }
  void dump(const Command&) override {}
  struct Ran {
    HandlerCall::Kind kind;
    double at;
    friend bool operator==(const Ran&, const Ran&) = default;
  };
  std::vector<Ran> ran;
  double now = 0;
};

}  // namespace

TEST(Playback, TicksKeepTheFileOrderAtTheTimersPace) {
  std::string text = "draws";
  for (int i = 0; i < 200; ++i) text += " 0.1";
  text += "\nload\nswim 3\nswarm 2\nkey 37\nswim\n";
  LineSource lines(text);
  ScenarioReader reader(lines, ScenarioReader::Mode::Recording, "the recording");
  ScriptedSeams seams;
  Playback playback(reader, seams);
  ASSERT_TRUE(playback.readToLoad());
  Clocked game(seams);
  playback.load(game);
  for (double ms = 0; ms <= 200; ms += 1) {
    game.now = ms;
    playback.advance(ms, game);
  }
  using K = HandlerCall::Kind;
  // Swims at 30, 60, 90; the swarm's first is due at 50 but waits for the swims before it; the key
  // follows the last swarm at once, and the swim after it keeps the swims' own pace.
  const std::vector<Clocked::Ran> want = {{K::Load, 0},   {K::Swim, 30},   {K::Swim, 60}, {K::Swim, 90},
                                          {K::Swarm, 90}, {K::Swarm, 140}, {K::Key, 140}, {K::Swim, 140}};
  EXPECT_EQ(game.ran, want);
}
