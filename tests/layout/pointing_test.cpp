// Where a press goes and what tip shows, at points chosen on and around each object, in a game being
// played and one just ended.
#include "layout/pointing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "record/scripted_seams.h"

using namespace pirunamo;
using namespace pirunamo::layout;

namespace {

// A game just loaded, or just lost. Loaded, she lies at pixels 158..221 x 148..179, the spear at
// 288..341 x 240..246 over もう一度 (184..304 x 208..320), 終わる at 312..376 x 272..320, the credit
// line at 8..120 x 160..208, the green jellyfish at 16..79 x 200..263 and the yellow one at
// 256..266 x 208..218.
struct Field {
  explicit Field(bool over) {
    seams.draws = {0.01};  // she swims down-left
    game.Form_Load();
    if (over) game.make();
  }
  Playfield f;
  ScriptedSeams seams;
  Game game{f, seams.seams()};
  const Label credit = creditLine();
};

// The object that takes a press, by name.
std::string nameOf(const PressTaker& t, const Playfield& f, const Label& credit) {
  switch (t.taker) {
    case Taker::Quit: return "終わる";
    case Taker::Retry: return "もう一度";
    case Taker::PictureBox: return "Picture1(" + std::to_string(t.box) + ")";
    case Taker::Form: return "form";
    case Taker::Drawn: break;
  }
  if (t.drawn->image == &f.imgLurro) return "imgLurro";
  if (t.drawn->label == &credit) return "credit";
  if (t.drawn->label == &f.lblLabel1) return "lblLabel1";
  for (int i = 0; i < 5; ++i)
    if (t.drawn->label == &f.Label2[i]) return "Label2(" + std::to_string(i) + ")";
  return "another drawn object";
}

struct PointCase {
  const char* name;
  bool over;
  std::function<void(Playfield&)> change;
  double x, y;  // pixels
  const char* taker;
  std::string_view tip;
};

void none(Playfield&) {}

const PointCase kCases[] = {
    {"open sea", false, none, 340, 60, "form", {}},
    {"mermaid", false, none, 170, 160, "imgLurro", kMermaidTip},
    {"green jellyfish", false, none, 40, 230, "Label2(3)", "みどりクラゲ"},
    {"jellyfish over the mermaid", false,
     [](Playfield& f) { f.Label2[3].Left = 2400, f.Label2[3].Top = 2250; }, 170, 160, "Label2(3)",
     "みどりクラゲ"},
    {"hidden jellyfish", false, [](Playfield& f) { f.Label2[3].Visible = false; }, 40, 230, "form", {}},
    {"credit line", false, none, 20, 165, "credit", kCreditTip},
    {"spear", false, none, 300, 243, "Picture1(0)", kSpearTip},
    {"spear's last column and row", false, none, 341, 246, "Picture1(0)", kSpearTip},
    {"just right of the spear", false, none, 342, 243, "form", {}},
    {"half a pixel left of the spear: its nearest pixel", false, none, 287.5, 243, "Picture1(0)", kSpearTip},
    {"less than half a pixel left of the spear", false, none, 287.4, 243, "form", {}},
    {"disabled spear", false, [](Playfield& f) { f.Picture1[0].Enabled = false; }, 300, 243, "form", {}},
    {"hidden spear", false, [](Playfield& f) { f.Picture1[0].Visible = false; }, 300, 243, "form", {}},
    {"spear over the mermaid", false, [](Playfield& f) { f.Picture1[0].Move(2400, 2250); }, 165, 152,
     "Picture1(0)", kSpearTip},
    {"banner, which lets presses through", false, none, 200, 300, "form", {}},
    {"jellyfish under the banner", false, [](Playfield& f) { f.Label2[3].Top = 3900; }, 40, 280, "Label2(3)",
     "みどりクラゲ"},
    {"hidden もう一度", false, none, 200, 300, "form", {}},
    {"もう一度", true, none, 200, 300, "もう一度", {}},
    {"もう一度 over a jellyfish: the jellyfish's tip", true, none, 260, 212, "もう一度", "黄クラゲ"},
    {"disabled spear over もう一度", true, none, 300, 243, "もう一度", {}},
    {"enabled spear over もう一度", true, [](Playfield& f) { f.Picture1[0].Enabled = true; }, 300, 243,
     "Picture1(0)", kSpearTip},
    {"終わる", true, none, 340, 300, "終わる", {}},
    {"終わる's last column", true, none, 376, 300, "終わる", {}},
    {"just right of 終わる", true, none, 377, 300, "form", {}},
    {"hidden 終わる", true, [](Playfield& f) { f.cmdQuit.Visible = false; }, 340, 300, "form", {}},
    {"result label over the mermaid", true, none, 200, 175, "lblLabel1", {}},
};

}  // namespace

TEST(Pointing, PressesAndTipsGoToTheObjectOnTop) {
  for (const PointCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Field g(c.over);
    c.change(g.f);
    const std::vector<DrawnObject> stack = stackOf(g.f, g.credit);
    const TwipPoint at{static_cast<float>(c.x * kTwipsPerPixel), static_cast<float>(c.y * kTwipsPerPixel)};
    EXPECT_EQ(nameOf(pressAt(g.f, stack, at.x, at.y), g.f, g.credit), c.taker);
    const Hover hover = hoverAt(g.f, stack, at.x, at.y);
    EXPECT_EQ(hover.tip, c.tip);
    EXPECT_EQ(hover.pointer, Pointer::Star);
  }
}

// A press lands at its nearest whole pixel, a half going up, as Qt hands it to the window.
TEST(Pointing, PressPointIsTheNearestWholePixel) {
  EXPECT_EQ(pressPoint(287.5, 103.4).x, 4320.0f);
  EXPECT_EQ(pressPoint(287.5, 103.4).y, 1545.0f);
  EXPECT_EQ(pressPoint(287.49, 0.5).x, 4305.0f);
  EXPECT_EQ(pressPoint(287.49, 0.5).y, 15.0f);
  EXPECT_EQ(pressPoint(-0.5, 0).x, 0.0f);
}
