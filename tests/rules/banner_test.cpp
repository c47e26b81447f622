// The banner scroll at the end of every swarm tick.
#include "fixture.h"

namespace pirunamo {
namespace {

using Banner = FieldTest;

TEST_F(Banner, StraightDirectionsSetTheStepsAndDiagonalsKeepThem) {
  load();
  field.imgLurro.Move(1e6, 2222.5);
  field.struck = {1, 1, 1, 1, 1};  // no jellyfish: the tick is the scroll alone
  field.hscroll = 0;
  field.vscroll = 0;
  struct Step {
    int16_t direction;
    int32_t h, v;
  };
  // The rows share one field, so steps carry over: 2 sets v to -1, 4 then turns h to -1 and leaves
  // v, and 8 turns v to 1 and leaves h. Reordering rows changes what they expect.
  const Step steps[] = {{9, 0, 0},   {6, 1, 0},  {3, 1, 0},  {2, 1, -1}, {7, 1, -1}, {0, 1, -1},
                        {4, -1, -1}, {8, -1, 1}, {1, -1, 1}, {5, -1, 1}, {6, 1, 1}};
  std::vector<SeamCall> expected;
  for (const Step& s : steps) {
    field.direction = s.direction;
    game.Timer1_Timer();
    EXPECT_EQ(field.hscroll, s.h) << s.direction;
    EXPECT_EQ(field.vscroll, s.v) << s.direction;
    expected.push_back(SeamCall::scroll(s.h, s.v));
  }
  // Comparing the whole log also shows that a tick scrolls once even by (0, 0), as in the first
  // row.
  EXPECT_EQ(seams.calls, expected);
}

TEST_F(Banner, ScrollsOnlyWhileMultiLineAndOnlyOnSwarmTicks) {
  load(Direction::Up);
  field.imgLurro.Move(2000, 1000);
  queue({0.5});
  game.timMove_Timer();
  game.Form_Keyup(40, 0);
  EXPECT_EQ(field.vscroll, 0);
  field.struck = {1, 1, 1, 1, 1};
  field.Text1.MultiLine = false;
  game.Timer1_Timer();
  // With MultiLine off the tick still sets the step; only the scroll call is held back.
  EXPECT_EQ(field.vscroll, -1);
  for (const SeamCall& c : seams.calls) EXPECT_NE(c.kind, SeamCall::Scroll);
}

}  // namespace
}  // namespace pirunamo
