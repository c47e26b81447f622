// The spear: dropping it, sinking it, picking it up and striking.
#include "fixture.h"

namespace pirunamo {
namespace {

class Spear : public FieldTest {
 protected:
  Spear() {
    load();
    field.imgLurro.Move(2000, 1000);
    // Every jellyfish far away and small unless a test says otherwise.
    for (Label& j : field.Label2) {
      j.Left = -5000;
      j.Top = -5000;
    }
  }
  // Drops the spear so that its next step brings it to (left, top).
  void dropAbove(double left, double top) { game.Form_Mousedown(1, 0, left, top - 30); }
  void jelly(size_t i, double left, double top, double points) {
    field.Label2[i].Left = left;
    field.Label2[i].Top = top;
    field.Label2[i].setFontSize(*Points::fromDouble(points));
  }
};

TEST_F(Spear, APressOnlyMovesTheSpear) {
  field.Picture1[0].Visible = false;
  field.Picture1[0].Enabled = false;
  game.Form_Mousedown(2, 1, 2100, 1170);
  EXPECT_EQ(field.Picture1[0].Left, 2100);
  EXPECT_EQ(field.Picture1[0].Top, 1170);
  EXPECT_FALSE(field.Picture1[0].Visible);
  EXPECT_TRUE(seams.calls.empty());
  EXPECT_EQ(field.imgLurro.picture().source(), "imgLFLurro(0)");
}

TEST_F(Spear, SinksThirtyAStepUntilItsFloorTestingAfterEveryMove) {
  field.imgLurro.Move(3000, 3400);  // next to the spear's last place
  game.Form_Mousedown(1, 0, 3100, 3495);
  game.spearstep();
  EXPECT_EQ(field.Picture1[0].Top, 3525);
  EXPECT_FALSE(field.Picture1[0].Visible);  // the last move was tested and she took it
  EXPECT_EQ(cues(), (std::vector<std::string>{"ei.wav"}));
  game.spearstep();
  EXPECT_EQ(field.Picture1[0].Top, 3525);
  EXPECT_EQ(cues().size(), 1u);

  // At or below the floor nothing moves and nothing is tested.
  for (double y : {3500.0, 3600.0}) {
    field.Picture1[0].Visible = false;
    game.Form_Mousedown(1, 0, 3100, y);
    game.spearstep();
    EXPECT_EQ(field.Picture1[0].Top, y);
    EXPECT_FALSE(field.Picture1[0].Visible);
  }
}

TEST_F(Spear, RestsAtTheFirstStepAtOrPastTheFloor) {
  game.Form_Mousedown(1, 0, 100, 3400.5);
  for (int k = 0; k < 10; ++k) game.Form_Keyup(32, 0);
  EXPECT_EQ(field.Picture1[0].Top, 3520.5);
  EXPECT_TRUE(field.Picture1[0].Visible);
}

TEST_F(Spear, PickUpNeedsTheCornerStrictlyInsideItsBox) {
  struct Case {
    double left, top;
    bool holds;
  };
  // Her pick-up point is (2100, 1200).
  const Case cases[] = {
      {2100, 1200, true},   {1950, 1200, false},  {1950.5, 1200, true},
      {2250, 1200, false},  {2249.5, 1200, true}, {2100, 1050, false},
      {2100, 1050.5, true}, {2100, 1350, false},  {2100, 1349.5, true},
  };
  for (const Case& c : cases) {
    field.imgLurro.setPicture(pictureOf("imgRGLurro(0)"));
    field.Picture1[0].Visible = !c.holds;
    dropAbove(c.left, c.top);
    game.spearstep();
    EXPECT_EQ(field.Picture1[0].Visible, !c.holds) << c.left << ", " << c.top;
    EXPECT_EQ(field.imgLurro.picture().source(), c.holds ? "imgyarillurro" : "imgRGLurro(0)");
    if (c.holds) {
      EXPECT_EQ(field.imgLurro.Width(), 960);
      EXPECT_EQ(field.imgLurro.Height(), 1005);
      EXPECT_EQ(field.imgLurro.Left, 2000);
      EXPECT_EQ(field.imgLurro.Top, 1000);
    }
  }
}

TEST_F(Spear, StrikeNeedsTheCornerInsideItsBoxAndASizeAboveTwenty) {
  struct Case {
    double left, top, points;
    bool struck;
  };
  // She is at (2000, 1000): a jellyfish corner strictly inside (1400..2200, 400..1200) and above 20 pt.
  const Case cases[] = {
      {1800, 900, 30, true},    {1400, 900, 30, false},   {1400.5, 900, 30, true},  {2200, 900, 30, false},
      {2199.5, 900, 30, true},  {1800, 400, 30, false},   {1800, 400.5, 30, true},  {1800, 1200, 30, false},
      {1800, 1199.5, 30, true}, {1800, 900, 19.5, false}, {1800, 900, 20.25, true},
  };
  for (const Case& c : cases) {
    load();
    field.imgLurro.Move(2000, 1000);
    jelly(0, c.left, c.top, c.points);
    field.Label2[0].Caption = Glyph::Swim1;  // a struck glyph carries over into the next game
    dropAbove(2100, 1200);
    game.spearstep();
    EXPECT_EQ(field.struck[0], c.struck ? 1 : 0) << c.left << ", " << c.top << " at " << c.points;
    EXPECT_EQ(field.Label2[0].Caption, c.struck ? Glyph::Struck : Glyph::Swim1);
  }
}

TEST_F(Spear, CuesPlayPickUpFirstThenOneStrikePerJellyfishAfterItsGlyph) {
  struct Spy : SoundCues {
    Playfield* f = nullptr;
    std::vector<std::string> heard;
    void play(std::string_view file) override {
      std::string seen(file);
      for (size_t i = 0; i < 5; ++i)
        seen += " " + std::to_string(f->Label2[i].Caption == Glyph::Struck) + std::to_string(f->struck[i]);
      heard.push_back(seen);
    }
  } spy;
  spy.f = &field;
  Game g(field, Seams{seams, seams, spy, seams});
  jelly(1, 1800, 900, 30);
  jelly(3, 1900, 800, 40);
  jelly(4, 1900, 800, 10);  // too small
  dropAbove(2100, 1200);
  g.spearstep();
  EXPECT_EQ(spy.heard, (std::vector<std::string>{"ei.wav 00 00 00 00 00", "kurage.wav 00 10 00 00 00",
                                                 "kurage.wav 00 11 00 10 00"}));
  // A struck jellyfish is never struck again.
  dropAbove(2100, 1200);
  g.spearstep();
  EXPECT_EQ(spy.heard.size(), 4u);
  EXPECT_EQ(spy.heard.back().substr(0, 6), "ei.wav");
}

TEST_F(Spear, TheFifthStrikeWinsEvenAfterTheGameWasLost) {
  seams.clock = at(2026, 6, 1, 10, 0, 0);
  load();
  field.imgLurro.Move(2000, 1000);
  for (size_t i = 0; i < 5; ++i) jelly(i, 1800, 900, 30);
  field.struck = {1, 1, 1, 1, 0};
  seams.clock = at(2026, 6, 1, 10, 0, 30);
  game.make();
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は食われました。");
  seams.clock = at(2026, 6, 1, 10, 1, 0);
  dropAbove(2100, 1200);
  game.Form_Keyup(32, 0);  // timers are stopped: a key release still steps the spear
  EXPECT_EQ(field.struck[4], 1);
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は救われました。");
  EXPECT_EQ(field.lblTime.Caption, "0時間1分0秒");

  // Every later contact test runs the win again, held or not; a resting spear runs none.
  seams.clock = at(2026, 6, 1, 10, 2, 0);
  game.Form_Mousedown(1, 0, 100, 100);
  game.Form_Keyup(32, 0);
  EXPECT_TRUE(field.Picture1[0].Visible);
  EXPECT_EQ(field.lblTime.Caption, "0時間2分0秒");
  seams.clock = at(2026, 6, 1, 10, 3, 0);
  game.Form_Mousedown(1, 0, 100, 3600);
  game.Form_Keyup(32, 0);
  EXPECT_EQ(field.lblTime.Caption, "0時間2分0秒");
}

TEST_F(Spear, WinTestRunsWhenThePickUpFails) {
  field.struck = {1, 1, 1, 1, 1};
  game.Form_Mousedown(1, 0, 100, 100);
  game.spearstep();
  EXPECT_TRUE(field.lblLabel1.Visible);
  EXPECT_EQ(field.lblLabel1.Caption, "人魚は救われました。");
  EXPECT_FALSE(field.timMove.Enabled);
}

}  // namespace
}  // namespace pirunamo
