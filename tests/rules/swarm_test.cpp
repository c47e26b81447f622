// The jellyfish swarm of the swarm tick.
#include "fixture.h"

namespace pirunamo {
namespace {

class Swarm : public FieldTest {
 protected:
  Swarm() {
    load();
    field.imgLurro.Move(1e6, 2222.5);  // far from every jellyfish: nothing eats her
  }
  // Gives jellyfish i a size that reads k pixels.
  void pixels(size_t i, int64_t k) { field.Label2[i].setFontSize(Points{k * Points::kUnitsPerPixel}); }
  // Leaves only jellyfish i live.
  void onlyLive(size_t i) {
    // A struck jellyfish also drops out of the live count, so the one left moves at the full 250 a
    // tick.
    field.struck = {1, 1, 1, 1, 1};
    field.struck[i] = 0;
  }
  void manyDraws() {
    // A respawn takes two draws, so this lasts for the longest loops below.
    for (int k = 0; k < 200; ++k) seams.draws.push_back(0.5);
  }
};

// The speed is 300 less 50 for each live jellyfish: five live ones move 50 each, a single one 250.
// She is far to the right, so the moves are additions, and 40 pixels keeps them clear of
// respawning and vanishing.
TEST_F(Swarm, SpeedFollowsTheLiveCountAndStruckOnesStayPut) {
  for (int live = 0; live <= 5; ++live) {
    for (size_t i = 0; i < 5; ++i) {
      field.struck[i] = i < static_cast<size_t>(live) ? 0 : 1;
      field.Label2[i].Left = 1000;
      pixels(i, 40);
    }
    game.Timer1_Timer();
    for (size_t i = 0; i < 5; ++i)
      EXPECT_EQ(field.Label2[i].Left, i < static_cast<size_t>(live) ? 1000 + 300 - 50 * live : 1000)
          << live << " live, jellyfish " << i;
  }
}

TEST_F(Swarm, ChaseComparesLeftEdgesAndEqualOnesMoveRight) {
  onlyLive(0);
  pixels(0, 40);
  field.imgLurro.Left = 3000;
  // The step is 250 whatever the distance. From 3000.5 it passes her and ends at 2750.5; it is not
  // cut short at her edge.
  const std::pair<double, double> cases[] = {{3000, 3250}, {3000.5, 2750.5}, {2999.5, 3249.5}};
  for (auto [before, after] : cases) {
    field.Label2[0].Left = before;
    game.Timer1_Timer();
    EXPECT_EQ(field.Label2[0].Left, after) << before;
  }
}

TEST_F(Swarm, LifeOfAJellyfishRunsAnEightySixTickCycle) {
  onlyLive(0);
  // 9 pt is 12 pixels, the size from which a tick respawns. Tick 0 makes it 13, tick 83 reaches
  // 96, tick 84 comes to 97 and falls back to 11, tick 85 gives 12 and tick 86 respawns again: 84
  // shown ticks and 2 hidden ones.
  field.Label2[0].setFontSize(Points::whole(9));
  field.Label2[0].Visible = false;
  manyDraws();
  // Pixel height after each tick and whether it is shown, from the respawn tick on.
  for (int tick = 0; tick <= 86; ++tick) {
    const size_t drawsBefore = seams.draws.size();
    game.Timer1_Timer();
    const Label& j = field.Label2[0];
    // A respawn uses up two draws, one for the top and one for the left, and nothing else in this
    // tick draws.
    const bool respawned = drawsBefore - seams.draws.size() == 2;
    EXPECT_EQ(respawned, tick == 0 || tick == 86) << "tick " << tick;
    const int64_t px = tick < 84 ? 13 + tick : tick == 84 ? 11 : tick == 85 ? 12 : 13;
    EXPECT_EQ(j.font.pixelHeight(), px) << "tick " << tick;
    EXPECT_EQ(j.Visible, tick < 84 || tick == 86) << "tick " << tick;
  }
}

TEST_F(Swarm, FirstGameFollowsTheDesignSizes) {
  manyDraws();
  struct Seen {
    int canEat = 0, vanish = 0;
    std::vector<int> respawns;
  } seen[5];
  for (int tick = 1; tick <= 90; ++tick) {
    Points before[5];
    // The respawn test looks at the size before growing, so that is the size to record.
    for (size_t i = 0; i < 5; ++i) before[i] = field.Label2[i].FontSize();
    game.Timer1_Timer();
    for (size_t i = 0; i < 5; ++i) {
      const Label& j = field.Label2[i];
      if (before[i] == Points::whole(9)) seen[i].respawns.push_back(tick);
      if (!seen[i].canEat && j.FontSize() > Points::whole(60)) seen[i].canEat = tick;
      if (!seen[i].vanish && !j.Visible) seen[i].vanish = tick;
    }
  }
  // Listed by index; the 48 pt one is Label2(3) and the 36 pt one Label2(4).
  const struct {
    int canEat, vanish;
    std::vector<int> respawns;
  } expected[5] = {{70, 86, {2, 88}}, {57, 73, {75}}, {44, 60, {62}}, {17, 33, {35}}, {33, 49, {51}}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[i].canEat, expected[i].canEat) << "Label2(" << i << ")";
    EXPECT_EQ(seen[i].vanish, expected[i].vanish) << "Label2(" << i << ")";
    EXPECT_EQ(seen[i].respawns, expected[i].respawns) << "Label2(" << i << ")";
  }
}

TEST_F(Swarm, FirstTickGrowsTheSmallestInPlaceAndRoundsHalvesToEven) {
  game.Timer1_Timer();
  // The smallest starts at 8.25 pt, which is not the respawn size. It only reaches 9 in this tick,
  // so nothing may be drawn yet.
  EXPECT_TRUE(seams.draws.empty());
  EXPECT_EQ(field.Label2[0].FontSize().value(), 9);
  EXPECT_EQ(field.Label2[0].Caption, Glyph::Swim2);
  EXPECT_EQ(field.Label2[0].Top, 3120);
  // An odd rounded size shows Swim2 and an even one Swim1: 9 is odd, while 28.5 rounds to the even
  // 28.
  EXPECT_EQ(field.Label2[2].FontSize().value(), 28.5);
  EXPECT_EQ(field.Label2[2].Caption, Glyph::Swim1);  // 28, not 29
}

TEST_F(Swarm, SwimGlyphFollowsPixelHeightModEight) {
  onlyLive(1);
  manyDraws();
  // Eight pixels are 6 pt, an even number, so the parity of the rounded size repeats every 8
  // pixels. With k % 8 = 4 the remainder is 3 pt, odd, hence Swim2; with 6 it is 4.5, rounded to
  // 4, hence Swim1.
  const bool second[8] = {false, true, false, false, true, false, false, true};
  for (int64_t k = 13; k <= 97; ++k) {
    pixels(1, k - 1);
    game.Timer1_Timer();
    // 97 pixels break the pattern: 72.75 pt rounds to the odd 73, but vanishing puts Swim1 back.
    const bool vanished = k == 97;
    const std::string_view expected = vanished ? Glyph::Swim1 : second[k % 8] ? Glyph::Swim2 : Glyph::Swim1;
    EXPECT_EQ(field.Label2[1].Caption, expected) << k << " px";
  }
}

TEST_F(Swarm, RespawnsOnlyAtExactlyNineWithTopDrawnFirst) {
  onlyLive(0);
  field.imgLurro.Left = 3000;
  for (int64_t px : {11, 13, 14}) {
    pixels(0, px);
    EXPECT_NO_THROW(game.Timer1_Timer()) << px << " px";  // no draw is queued
  }
  struct Case {
    double r1, r2, top, left;
  };
  const double justBelowOne = 0x1.fffffffffffffp-1;
  // Places are whole twips, with top from -1000 to 2844 and left from -300 to 6399. A second draw
  // of 0.25 gives 0.25 * 6700 - 300 = 1375.
  const Case cases[] = {
      {0, 0, -1000, -300}, {justBelowOne, justBelowOne, 2844, 6399}, {0.5, 0.25, 922, 1375}};
  for (const Case& c : cases) {
    pixels(0, 12);
    field.Label2[0].Visible = false;
    queue({c.r1, c.r2});
    game.Timer1_Timer();
    EXPECT_TRUE(field.Label2[0].Visible);
    EXPECT_EQ(field.Label2[0].Top, c.top);
    // The chase follows the respawn in the same tick, so the left seen here is already one step of
    // 250 towards her.
    EXPECT_EQ(field.Label2[0].Left, c.left + (c.left > 3000 ? -250 : 250));
  }
}

class EatBox : public Swarm {
 protected:
  // Jellyfish 0 ends the chase at (1000, 500); its size after growing is given.
  bool eats(double herLeft, double herTop, int64_t pixelsAfter = 81) {
    // Loading has to come first, because it clears the strike flags and centres her again. The
    // jellyfish then starts 250 short of 1000 and one pixel small, since the tick moves and grows
    // it before the eat test.
    load();
    onlyLive(0);
    field.Label2[0].Left = 750;
    field.Label2[0].Top = 500;
    field.Label2[0].setFontSize(Points{(pixelsAfter - 1) * Points::kUnitsPerPixel});
    field.imgLurro.Move(herLeft, herTop);
    game.Timer1_Timer();
    return field.lblLabel1.Visible;
  }
};

TEST_F(EatBox, BoundsAreStrictAndTheFiftyIsAdded) {
  struct Case {
    double left, top;
    int64_t px;
    bool eats;
  };
  // With the jellyfish at (1000, 500), her corner must lie strictly within 1040 to 1640 and 600 to
  // 1200. The size must be above 60 pt: 80 pixels are exactly 60 and do not eat, 81 are 60.75 and
  // do.
  const Case cases[] = {
      {1300, 900, 81, true},    {1040, 900, 81, false}, {1040.5, 900, 81, true}, {1640, 900, 81, false},
      {1639.5, 900, 81, true},  {1300, 600, 81, false}, {1300, 600.5, 81, true}, {1300, 1200, 81, false},
      {1300, 1199.5, 81, true}, {1300, 900, 80, false}, {1300, 900, 97, true},   {1000, 500, 81, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eats(c.left, c.top, c.px), c.eats) << c.left << ", " << c.top << " at " << c.px << " px";
}

// Eating is tested at 72.75 pt, before vanishing resets the size to 8.25. In the other order this
// size could never eat.
TEST_F(EatBox, TheLastSizeEatsAndThenVanishesInTheSameTick) {
  EXPECT_TRUE(eats(1300, 900, 97));
  EXPECT_FALSE(field.Label2[0].Visible);
  EXPECT_EQ(field.Label2[0].FontSize().value(), 8.25);
  EXPECT_EQ(field.Label2[0].Caption, Glyph::Swim1);
  EXPECT_FALSE(field.Timer1.Enabled);
}

TEST_F(Swarm, TwoJellyfishEatingInOneTickRunMakeTwiceAndTheTickGoesOn) {
  struct Ticking : Clock {
    OleDate t;
    OleDate now() override {
      // Hands out the current time and then adds a second, so the time shown tells how often the
      // clock was read.
      const OleDate r = t;
      t.days += 1.0 / 86400;
      return r;
    }
  } clock;
  clock.t = at(2026, 5, 5, 10, 0, 0);
  Game g(field, Seams{clock, seams, seams, seams});
  queue({drawFor(Direction::Left)});
  g.Form_Load();  // reads the clock twice: starttime, then the reseed
  field.imgLurro.Move(1300, 900);
  field.struck = {0, 0, 1, 0, 1};
  for (size_t i : {0, 1}) {
    field.Label2[i].Left = 850;  // both end the chase at 1000: three live, speed 150
    field.Label2[i].Top = 500;
    field.Label2[i].setFontSize(Points::whole(60));
  }
  field.Label2[3].Left = 0;
  field.Label2[3].Top = 0;
  pixels(3, 30);
  seams.calls.clear();
  g.Timer1_Timer();
  // Start at second 0, reseed at 1, makes at 2 and 3.
  EXPECT_EQ(field.lblTime.Caption, "0時間0分3秒");
  EXPECT_EQ(field.Label2[3].Left, 150);  // later jellyfish still move and grow
  EXPECT_EQ(field.Label2[3].font.pixelHeight(), 31);
  // Neither run of make records a sound or a draw; the tick's single scroll is all there is.
  EXPECT_EQ(seams.calls, (std::vector<SeamCall>{SeamCall::scroll(-1, 0)}));
}

}  // namespace
}  // namespace pirunamo
