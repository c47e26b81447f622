// Starting, ending and restarting games.
#include "fixture.h"

namespace pirunamo {
namespace {

using Lifecycle = FieldTest;

TEST_F(Lifecycle, FormLoadHidesTheResultsShowsTheSwarmAndStartsBothTimers) {
  seams.clock = at(2026, 12, 12, 10, 0, 0);
  load(Direction::Up);
  EXPECT_FALSE(field.lblLabel1.Visible || field.lblLabel2.Visible || field.lblTime.Visible ||
               field.cmdRetry.Visible || field.cmdQuit.Visible);
  EXPECT_TRUE(field.Text1.Visible);
  EXPECT_EQ(field.starttime, seams.clock);
  // The end time keeps its default until the game ends; only then is the clock read into it.
  EXPECT_EQ(field.endtime, OleDate{});
  EXPECT_EQ(field.direction, Direction::Up);
  EXPECT_TRUE(field.Picture1[0].Enabled && field.timMove.Enabled && field.Timer1.Enabled);
  for (const Label& jelly : field.Label2) EXPECT_TRUE(jelly.Visible);
}

// Left is half of what the picture leaves free of 5700 twips: (5700 - 960) / 2 = 2370 and (5700 -
// 870) / 2 = 2415. Top is 2222.5 for every picture listed, whatever its height, and loading keeps
// the picture she already shows.
TEST_F(Lifecycle, SheStartsCentredByTheWidthOfThePictureSheShows) {
  struct Case {
    const char* picture;
    double left;
  };
  const Case cases[] = {{"imgLFLurro(0)", 2370},
                        {"imgUPLurro(1)", 2370},
                        {"imgyarillurro", 2370},
                        {"Imgrguplurro(0)", 2415},
                        {"Imglfdownlurro(1)", 2415}};
  for (const Case& c : cases) {
    field.imgLurro.setPicture(pictureOf(c.picture));
    // A place that no start would give, so a load that skipped the centring could not pass.
    field.imgLurro.Move(-500, 9999);
    load();
    EXPECT_EQ(field.imgLurro.Left, c.left) << c.picture;
    EXPECT_EQ(field.imgLurro.Top, 2222.5) << c.picture;
    EXPECT_EQ(field.imgLurro.picture().source(), c.picture);
  }
}

// The state is moved away from its usual values first, so the checks can tell what a retry resets
// (strike flags, jellyfish visibility, the spear's Enabled) from what it leaves alone.
TEST_F(Lifecycle, RetryCarriesOverTheSwarmTheSpearTheScrollAndTheResultTexts) {
  load();
  field.Label2[2].Left = -1000;
  // 70 pt is 93.33 pixels, realized as 93, which is why 69.75 is read back below.
  field.Label2[2].setFontSize(Points::whole(70));
  field.Label2[2].Caption = Glyph::Struck;
  field.Label2[3].Visible = false;
  field.struck = {1, 1, 0, 1, 0};
  field.Picture1[0].Move(10, 20);
  field.Picture1[0].Visible = false;
  field.hscroll = -1;
  field.vscroll = 1;
  game.make();
  const std::string elapsed = field.lblTime.Caption;
  // The new start draws a direction, and the queue has to hold that draw.
  queue({drawFor(Direction::Left)});
  game.cmdRetry_Click();
  EXPECT_EQ(field.Label2[2].Left, -1000);
  EXPECT_EQ(field.Label2[2].FontSize().value(), 69.75);
  EXPECT_EQ(field.Label2[2].Caption, Glyph::Struck);
  EXPECT_TRUE(field.Label2[3].Visible);
  EXPECT_EQ(field.struck, (std::array<int16_t, 5>{0, 0, 0, 0, 0}));
  EXPECT_EQ(field.Picture1[0].Left, 10);
  EXPECT_EQ(field.Picture1[0].Top, 20);
  EXPECT_FALSE(field.Picture1[0].Visible);
  EXPECT_TRUE(field.Picture1[0].Enabled);
  EXPECT_EQ(field.hscroll, -1);
  EXPECT_EQ(field.vscroll, 1);
  // Only the visibility of the results is reset. Their texts stay as they were until the next
  // ending overwrites them.
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は食われました。");
  EXPECT_EQ(field.lblTime.Caption, elapsed);
  EXPECT_FALSE(field.lblTime.Visible);
}

TEST_F(Lifecycle, PickdirRedrawsFivesAndTheEntryValueWithAReseedBeforeEveryDraw) {
  field.direction = Direction::Right;
  // The entry value is 6, so the first 5, the 6 and the second 5 are refused and 2 is taken. The 6
  // comes after a 5 was already written to the variable, so the comparison must be with the value
  // at entry and not with the latest draw.
  queue({drawFor(5), drawFor(Direction::Right), drawFor(5), drawFor(Direction::Down)});
  field.direction = game.pickdir(field.direction);
  EXPECT_EQ(field.direction, Direction::Down);
  const std::vector<SeamCall> expected = {
      SeamCall::reseed(), SeamCall::draw(drawFor(5)), SeamCall::reseed(), SeamCall::draw(drawFor(6)),
      SeamCall::reseed(), SeamCall::draw(drawFor(5)), SeamCall::reseed(), SeamCall::draw(drawFor(2))};
  EXPECT_EQ(seams.calls, expected);
}

// pickdir takes its variable by reference and stores even a refused draw in it. The spy reads the
// variable whenever a draw is asked for: it holds 0 before the first and the refused 5 before the
// second.
TEST_F(Lifecycle, PickdirWritesEveryDrawIntoTheVariableAtOnce) {
  struct Spy : RandomSource {
    int16_t* watched = nullptr;
    std::vector<int16_t> seen;
    std::deque<double> draws;
    double draw() override {
      seen.push_back(*watched);
      const double r = draws.front();
      draws.pop_front();
      return r;
    }
    void reseed(OleDate) override {}
  } spy;
  int16_t v = 0;
  spy.watched = &v;
  spy.draws = {drawFor(5), drawFor(3)};
  // Only the random source, second in Seams, is replaced by the spy; the other seams stay
  // scripted.
  Game g(field, Seams{seams, spy, seams, seams});
  EXPECT_EQ(g.pickdir(v), 3);
  EXPECT_EQ(spy.seen, (std::vector<int16_t>{0, 5}));
  EXPECT_EQ(v, 3);
}

TEST_F(Lifecycle, PickdirGivesTheNinthADrawFallsInButNeverFiveOrTheEntryValue) {
  // Direction Int(9 r + 1), worked out by hand on both sides of each ninth's edge (k / 9 lies
  // between 0.k...k and 0.k...k + 0.0001): 9 * 0.1111 = 0.9999 gives 1, 9 * 0.1112 = 1.0008 gives 2.
  struct Row {
    double draw;
    int16_t direction;
  };
  const Row rows[] = {
      {0.0, 1},
      {0.1111, 1},
      {0.1112, 2},
      {0.2222, 2},
      {0.2223, 3},
      {0.3333, 3},
      {0.3334, 4},
      {0.4444, 4},
      {0.4445, 5},
      {0.5555, 5},
      {0.5556, 6},
      {0.6666, 6},
      {0.6667, 7},
      {0.7777, 7},
      {0.7778, 8},
      {0.8888, 8},
      {0.8889, 9},
      {0.9999, 9},
      {0x1.fffffffffffffp-1, 9},  // the largest draw below 1
  };
  // Entry 0 matches no ninth, so there only a five is drawn again.
  for (int16_t entry : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
    // A five or the entry value is drawn again: this second draw gives 1, or 9 where 1 is the entry.
    const double again = entry == 1 ? 0.9999 : 0.0;
    const int16_t fromAgain = entry == 1 ? 9 : 1;
    for (const Row& row : rows) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", draw " + std::to_string(row.draw));
      seams.draws.clear();
      queue({row.draw, again});
      int16_t v = entry;
      const bool drawnAgain = row.direction == 5 || row.direction == entry;
      EXPECT_EQ(game.pickdir(v), drawnAgain ? fromAgain : row.direction);
      // Two draws are queued for each row: one left over shows that the first was accepted, none
      // left shows that it was refused and the second one used.
      EXPECT_EQ(seams.draws.size(), drawnAgain ? 0u : 1u);
    }
  }
}

TEST_F(Lifecycle, EndingAGameStopsTheTimersAndShowsTheResult) {
  seams.clock = at(2026, 1, 1, 12, 0, 0);
  load();
  seams.clock = at(2026, 1, 1, 13, 2, 3);
  game.make();
  EXPECT_FALSE(field.timMove.Enabled || field.Timer1.Enabled || field.Text1.Visible ||
               field.Picture1[0].Enabled);
  EXPECT_TRUE(field.lblLabel1.Visible && field.lblLabel2.Visible && field.lblTime.Visible &&
              field.cmdRetry.Visible && field.cmdQuit.Visible);
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は食われました。");
  EXPECT_EQ(field.lblTime.Caption, "1時間2分3秒");
  EXPECT_EQ(field.endtime, seams.clock);
  // kati runs here on a game that make has already ended. It replaces the caption and measures the
  // time again from the same start, now one second longer.
  seams.clock = at(2026, 1, 1, 13, 2, 4);
  game.kati();
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は救われました。");
  EXPECT_EQ(field.lblTime.Caption, "1時間2分4秒");
}

TEST(ElapsedText, IsTheTimeOfDayOfTheSizeOfTheDifference) {
  struct Case {
    OleDate start, end;
    const char* text;
  };
  // The sign and the whole days are dropped and only the time of day is kept: 25 hours read as 1
  // hour, and a clock set back by 70 seconds reads as 1 minute 10.
  const Case cases[] = {
      {at(2026, 3, 1, 8, 0, 0), at(2026, 3, 1, 8, 0, 0), "0時間0分0秒"},
      {at(2026, 3, 1, 8, 0, 0), at(2026, 3, 1, 8, 0, 59), "0時間0分59秒"},
      {at(2026, 3, 1, 8, 0, 0), at(2026, 3, 1, 9, 2, 3), "1時間2分3秒"},
      {at(2026, 3, 1, 8, 0, 0), at(2026, 3, 2, 9, 0, 0), "1時間0分0秒"},      // 25 hours
      {at(2026, 3, 1, 23, 59, 30), at(2026, 3, 2, 0, 1, 0), "0時間1分30秒"},  // across midnight
      {at(2026, 3, 1, 8, 0, 10), at(2026, 3, 1, 7, 59, 0), "0時間1分10秒"},   // clock set back
      {at(2026, 12, 31, 23, 0, 0), at(2027, 1, 1, 0, 0, 1), "1時間0分1秒"},   // across the year
      {at(2026, 3, 1, 8, 0, 0), at(2026, 3, 1, 7, 59, 59), "0時間0分1秒"},
  };
  // A second is 1/86400 of a day and has no exact double, so these differences come out only close
  // to whole seconds. elapsedText has to round them, as cutting off could show one second too few.
  for (const Case& c : cases) EXPECT_EQ(elapsedText(c.end.days - c.start.days), c.text) << c.text;
}

TEST_F(Lifecycle, QuitAsksTheWindowToUnload) {
  load();
  EXPECT_FALSE(field.unloadRequested);
  game.cmdQuit_Click();
  EXPECT_TRUE(field.unloadRequested);
  // Quitting only raises the flag: no draw, reseed, sound or scroll is recorded.
  EXPECT_TRUE(seams.calls.empty());
}

}  // namespace
}  // namespace pirunamo
