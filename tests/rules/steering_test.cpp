// Steering by key releases, the swim tick and the edge turns.
#include "fixture.h"

namespace pirunamo {
namespace {

class Steering : public FieldTest {
 protected:
  // At (2000, 1000) no edge test holds, even with the widest and tallest picture: 2000 is between
  // 0 and 4740, and 1000 is between 0 and 1840. She turns only where a test asks for it.
  Steering() {
    load(Direction::Right);
    field.Picture1[0].Top = 3600;  // a resting spear keeps the spear step out of the way
    place(2000, 1000);
  }
  void place(double left, double top) { field.imgLurro.Move(left, top); }
};

TEST_F(Steering, KeyTableSetsTheDirectionAndIgnoresShift) {
  struct Row {
    int16_t direction;
    std::vector<int16_t> codes;
  };
  const Row rows[] = {
      {7, {103, 55}},     {8, {38, 104, 56}}, {9, {105, 57}},    {4, {37, 100, 85}},
      {6, {39, 102, 79}}, {1, {97, 74}},      {2, {40, 98, 75}}, {3, {99, 76}},
  };
  for (const Row& row : rows)
    for (int16_t code : row.codes)
      for (int16_t shift : {0, 1, 7}) {
        // Starts from a direction other than the expected one, so a key that did nothing would
        // fail.
        field.direction = row.direction == 3 ? 1 : 3;
        game.Form_Keyup(code, shift);
        EXPECT_EQ(field.direction, row.direction) << "key " << code;
      }
}

TEST_F(Steering, KeypadFiveAndIDrawANewDirection) {
  for (int16_t code : {101, 73}) {
    field.direction = Direction::Up;
    // Both keys hand the current direction to pickdir. The first draw equals it and is refused, so
    // a second one has to be queued.
    queue({drawFor(Direction::Up), drawFor(Direction::DownLeft)});
    game.Form_Keyup(code, 0);
    EXPECT_EQ(field.direction, Direction::DownLeft);
  }
}

TEST_F(Steering, OtherKeysLeaveTheDirectionButStillStepTheSpear) {
  field.Picture1[0].Move(100, 100);
  for (int16_t code : {32, 0, 65, 90, 48, 53, 96, 13, -1, 32767}) {
    field.direction = Direction::UpLeft;
    game.Form_Keyup(code, 0);
    EXPECT_EQ(field.direction, Direction::UpLeft) << "key " << code;
  }
  // Ten releases sink the spear 30 twips each. It falls at Left 100, far from her pick-up point,
  // and stays above its floor, so each step counts.
  EXPECT_EQ(field.Picture1[0].Top, 100 + 10 * 30);
}

TEST_F(Steering, SwimTickMovesAndShowsARandomFrameOfTheDirection) {
  struct Row {
    int16_t direction;
    double dx, dy;
    const char* lastFrame;
    double w, h;
  };
  // A draw of 0.999 gives the last frame of either set: Int(0.999 * 2) = 1 and Int(0.999 * 4) = 3.
  // The values that are no direction (0, 5 and -3) end up swimming right.
  const Row rows[] = {
      {6, 40, 0, "imgRGLurro(1)", 960, 480},      {4, -40, 0, "imgLFLurro(1)", 960, 480},
      {8, 0, -40, "imgUPLurro(3)", 960, 960},     {2, 0, 40, "imgDWLurro(3)", 960, 960},
      {9, 40, -40, "Imgrguplurro(1)", 870, 615},  {3, 40, 40, "Imgrgdownlurro(1)", 870, 660},
      {7, -40, -40, "Imglfuplurro(1)", 870, 615}, {1, -40, 40, "Imglfdownlurro(1)", 870, 660},
      {0, 40, 0, "imgRGLurro(1)", 960, 480},      {5, 40, 0, "imgRGLurro(1)", 960, 480},
      {-3, 40, 0, "imgRGLurro(1)", 960, 480},
  };
  for (const Row& row : rows) {
    // Quarters and halves are exact in a Single at this size, so the moved place can be compared
    // exactly, and a cut to whole twips would show.
    place(2000.25, 1000.5);
    field.direction = row.direction;
    queue({0.999});
    game.timMove_Timer();
    EXPECT_EQ(field.imgLurro.Left, 2000.25 + row.dx) << row.direction;
    EXPECT_EQ(field.imgLurro.Top, 1000.5 + row.dy) << row.direction;
    EXPECT_EQ(field.imgLurro.picture().source(), row.lastFrame);
    EXPECT_EQ(field.imgLurro.Width(), row.w);
    EXPECT_EQ(field.imgLurro.Height(), row.h);
  }
}

TEST_F(Steering, FrameIndexCoversEveryFrameAndNeverPassesTheLast) {
  struct Case {
    int16_t direction;
    double r;
    const char* frame;
  };
  const double justBelowOne = 0x1.fffffffffffffp-1;
  // The index is Int(r * number of frames): 0.7499 * 4 = 2.9996 gives 2 and 0.75 * 4 gives 3. The
  // largest draw must be multiplied as a double; as a single it would round to 1 and give index 4,
  // past the last frame.
  const Case cases[] = {
      {8, 0.0, "imgUPLurro(0)"},  {8, 0.25, "imgUPLurro(1)"},         {8, 0.7499, "imgUPLurro(2)"},
      {8, 0.75, "imgUPLurro(3)"}, {8, justBelowOne, "imgUPLurro(3)"}, {6, 0.4999, "imgRGLurro(0)"},
      {6, 0.5, "imgRGLurro(1)"},  {6, justBelowOne, "imgRGLurro(1)"},
  };
  for (const Case& c : cases) {
    place(2000, 1000);
    field.direction = c.direction;
    queue({c.r});
    game.timMove_Timer();
    EXPECT_EQ(field.imgLurro.picture().source(), c.frame) << c.r;
  }
}

TEST_F(Steering, EdgeTurnsHoldFromTheirThresholds) {
  struct Case {
    const char* picture;
    double left, top;
    bool turns;
  };
  // The left edge turns her at 0 itself, the other three only beyond their limit. Right means Left
  // + width > 5700 (4740 + 960, 4830 + 870) and bottom means Top + height > 2845 (2365 + 480, 1840
  // + 1005), so these limits shift with the picture she shows.
  const Case cases[] = {
      {"imgRGLurro(0)", 0, 1000, true},         {"imgRGLurro(0)", 0.001, 1000, false},
      {"imgRGLurro(0)", 4740, 1000, false},     {"imgRGLurro(0)", 4740.01, 1000, true},
      {"Imgrguplurro(0)", 4830, 1000, false},   {"Imgrguplurro(0)", 4830.01, 1000, true},
      {"imgRGLurro(0)", 2000, 2365, false},     {"imgRGLurro(0)", 2000, 2365.01, true},
      {"imgUPLurro(0)", 2000, 1885, false},     {"imgUPLurro(0)", 2000, 1885.01, true},
      {"Imgrguplurro(0)", 2000, 2230, false},   {"Imgrguplurro(0)", 2000, 2230.01, true},
      {"Imgrgdownlurro(0)", 2000, 2185, false}, {"Imgrgdownlurro(0)", 2000, 2185.01, true},
      {"imgyarillurro", 2000, 1840, false},     {"imgyarillurro", 2000, 1840.01, true},
      {"imgRGLurro(0)", 2000, 0, false},        {"imgRGLurro(0)", 2000, -0.01, true},
  };
  for (const Case& c : cases) {
    field.imgLurro.setPicture(pictureOf(c.picture));
    place(c.left, c.top);
    // Up is mirrored at no edge, so every turn in this table has to come from the draw.
    field.direction = Direction::Up;
    queue({drawFor(Direction::DownLeft)});
    game.stepfield();
    EXPECT_EQ(field.direction, c.turns ? Direction::DownLeft : Direction::Up)
        << c.picture << " at " << c.left << ", " << c.top;
    // Where nothing turned, the draw is still queued and would be left for a later case.
    seams.draws.clear();
  }
}

TEST_F(Steering, EdgeTurnsMirrorOnlyTheListedDiagonals) {
  struct Case {
    double left, top;
    int16_t before, after;  // after 0: a draw from pickdir
  };
  // Left mirrors only 7 to 9 and right only 9 to 7. Bottom mirrors 3 to 9 and 1 to 7, top 9 to 3
  // and 7 to 1. The other directions are drawn anew, even 1 at the left edge and 3 at the right.
  const Case cases[] = {
      {-10, 1000, 7, 9},  {-10, 1000, 1, 0},  {-10, 1000, 9, 0},  {-10, 1000, 6, 0},  {4800, 1000, 9, 7},
      {4800, 1000, 3, 0}, {4800, 1000, 7, 0}, {2000, 2400, 3, 9}, {2000, 2400, 1, 7}, {2000, 2400, 8, 0},
      {2000, 2400, 9, 0}, {2000, -10, 9, 3},  {2000, -10, 7, 1},  {2000, -10, 2, 0},  {2000, -10, 3, 0},
  };
  for (const Case& c : cases) {
    field.imgLurro.setPicture(pictureOf("imgRGLurro(0)"));
    place(c.left, c.top);
    field.direction = c.before;
    // The draw must differ from the direction before, or pickdir would refuse it and ask for
    // another.
    const int16_t drawn = c.before == Direction::Down ? Direction::Up : Direction::Down;
    queue({drawFor(drawn)});
    game.stepfield();
    EXPECT_EQ(field.direction, c.after ? c.after : drawn) << c.left << "," << c.top << " from " << c.before;
    // A mirrored turn leaves the queued draw untouched.
    EXPECT_EQ(seams.draws.size(), c.after ? 1u : 0u);
    seams.draws.clear();
  }
}

// The side edges are tried before top and bottom, and the first that holds ends the turn. If top
// still ran after left here, 7 would become 9 and then 3.
TEST_F(Steering, InACornerOnlyTheFirstEdgeInOrderApplies) {
  field.imgLurro.setPicture(pictureOf("imgRGLurro(0)"));
  place(-10, -10);  // left and top
  field.direction = Direction::UpLeft;
  game.stepfield();
  EXPECT_EQ(field.direction, Direction::UpRight);  // left mirror, not top's 7 -> 1
  place(4800, 2400);                               // right and bottom
  field.direction = Direction::DownRight;
  queue({drawFor(Direction::Left)});
  game.stepfield();
  EXPECT_EQ(field.direction, Direction::Left);  // right edge draws; bottom would mirror 3 -> 9
}

TEST_F(Steering, AKeyReleasedPastTheLeftEdgeIsReplacedAtOnce) {
  place(0, 1000);
  queue({drawFor(Direction::Left), drawFor(Direction::Up)});
  game.Form_Keyup(37, 0);
  EXPECT_EQ(field.direction, Direction::Up);  // 4 was the value pickdir had to avoid
  // At the left edge 7 is mirrored to 9 without a draw, so nothing needs to be queued for this
  // key.
  game.Form_Keyup(103, 0);
  EXPECT_EQ(field.direction, Direction::UpRight);
}

TEST_F(Steering, TurningDownNearTheBandMakesTheBottomTestHold) {
  place(2000, 2000);  // safe while 480 high, inside the band when 960 high
  field.direction = Direction::Right;
  game.Form_Keyup(40, 0);
  EXPECT_EQ(field.direction, Direction::Down);  // a key release changes no picture
  // The tick draws the frame first and the direction afterwards. She moves to 2040 and shows a
  // picture 960 high, and 2040 + 960 = 3000 is past 2845. The edge test must see the new height,
  // since 2040 + 480 = 2520 would not turn her.
  queue({0.1, drawFor(Direction::Left)});
  game.timMove_Timer();
  EXPECT_EQ(field.imgLurro.Height(), 960);
  EXPECT_EQ(field.direction, Direction::Left);
}

}  // namespace
}  // namespace pirunamo
