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
  EXPECT_EQ(field.endtime, OleDate{});
  EXPECT_EQ(field.direction, Direction::Up);
  EXPECT_TRUE(field.Picture1[0].Enabled && field.timMove.Enabled && field.Timer1.Enabled);
  for (const Label& jelly : field.Label2) EXPECT_TRUE(jelly.Visible);
}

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
    field.imgLurro.Move(-500, 9999);
    load();
    EXPECT_EQ(field.imgLurro.Left, c.left) << c.picture;
    EXPECT_EQ(field.imgLurro.Top, 2222.5) << c.picture;
    EXPECT_EQ(field.imgLurro.picture().source(), c.picture);
  }
}

TEST_F(Lifecycle, RetryCarriesOverTheSwarmTheSpearTheScrollAndTheResultTexts) {
  load();
  field.Label2[2].Left = -1000;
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
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は食われました。");
  EXPECT_EQ(field.lblTime.Caption, elapsed);
  EXPECT_FALSE(field.lblTime.Visible);
}

TEST_F(Lifecycle, PickdirRedrawsFivesAndTheEntryValueWithAReseedBeforeEveryDraw) {
  field.direction = Direction::Right;
  queue({drawFor(5), drawFor(Direction::Right), drawFor(5), drawFor(Direction::Down)});
  field.direction = game.pickdir(field.direction);
  EXPECT_EQ(field.direction, Direction::Down);
  const std::vector<SeamCall> expected = {
      SeamCall::reseed(), SeamCall::draw(drawFor(5)), SeamCall::reseed(), SeamCall::draw(drawFor(6)),
      SeamCall::reseed(), SeamCall::draw(drawFor(5)), SeamCall::reseed(), SeamCall::draw(drawFor(2))};
  EXPECT_EQ(seams.calls, expected);
}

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
  Game g(field, Seams{seams, spy, seams, seams});
  EXPECT_EQ(g.pickdir(v), 3);
  EXPECT_EQ(spy.seen, (std::vector<int16_t>{0, 5}));
  EXPECT_EQ(v, 3);
}

TEST_F(Lifecycle, PickdirNeverGivesFiveOrTheEntryValue) {
  for (int16_t entry : {0, 1, 2, 3, 4, 6, 7, 8, 9}) {
    for (int k = 0; k < 90; ++k) {
      const double r = (k + 0.5) / 90;
      const int16_t c = static_cast<int16_t>(Int(9 * r + 1));
      if (c == 5 || c == entry) continue;
      int16_t v = entry;
      queue({r});
      EXPECT_EQ(game.pickdir(v), c);
    }
  }
  // The largest draw below 1 still gives 9.
  int16_t v = 1;
  queue({0x1.fffffffffffffp-1});
  EXPECT_EQ(game.pickdir(v), 9);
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
  for (const Case& c : cases) EXPECT_EQ(elapsedText(c.end.days - c.start.days), c.text) << c.text;
}

TEST_F(Lifecycle, QuitAsksTheWindowToUnload) {
  load();
  EXPECT_FALSE(field.unloadRequested);
  game.cmdQuit_Click();
  EXPECT_TRUE(field.unloadRequested);
  EXPECT_TRUE(seams.calls.empty());
}

}  // namespace
}  // namespace pirunamo
