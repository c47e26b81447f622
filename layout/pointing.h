// What lies under the pointer, as data: which object takes a press at a point, and whether the
// window's Form_Mousedown gets it; the tooltip and the pointer shown there. A front end with child
// widgets of its own routes presses the same way; one with none (a canvas) routes by these.
#pragma once

#include <span>
#include <string_view>

#include "layout/looks.h"
#include "layout/stacking.h"
#include "rules/playfield.h"

namespace pirunamo::layout {

// Where a press at a point of the client area (logical pixels, maybe fractional) lands, in twips, as
// the window and its handlers get it: at the nearest whole pixel.
struct TwipPoint {
  float x = 0, y = 0;
};
TwipPoint pressPoint(double xPixels, double yPixels);

enum class Taker {
  Quit,        // 終わる (cmdQuit), a button
  Retry,       // もう一度 (cmdRetry), a button
  PictureBox,  // Picture1(box): nothing handles it; the enabled spear starts an outline drag
  Drawn,       // a drawn object: nothing handles it
  Form,        // the window itself: Form_Mousedown runs
};

struct PressTaker {
  Taker taker = Taker::Form;
  int box = -1;                        // PictureBox: which of Picture1
  const DrawnObject* drawn = nullptr;  // Drawn: which object of the stack
};

// Which object takes a press at the point (twips; taken at its nearest whole pixel, as pressPoint
// does) with no other button held. The window's own objects come first, topmost first: the banner,
// a disabled text box, lets every press through, and so do a hidden object and a disabled picture
// box; then the picture boxes Picture1(4) down to Picture1(0), もう一度 and 終わる. Then the drawn
// objects of the stack, and last the window.
PressTaker pressAt(const Playfield& field, std::span<const DrawnObject> stack, double x, double y);

// The pointers the window shows. Qt shows the window's star over every object: the buttons and the
// picture boxes set no pointer of their own, and the banner's text-box I-beam never shows, since
// the banner is disabled.
enum class Pointer { Star };
struct PointerLook {
  std::string_view picture;  // the picture's name among the game's pictures
  int hotX = 0, hotY = 0;    // the hotspot, in the picture's pixels from its top-left corner
};
constexpr PointerLook kPointerLooks[] = {{"cursor", 0, 0}};
constexpr const PointerLook& pointerLook(Pointer p) { return kPointerLooks[static_cast<int>(p)]; }

// The picture boxes' own tips: the spear's; its spare copies have none.
constexpr std::string_view kPictureBoxTips[5] = {kSpearTip, {}, {}, {}, {}};

// The tooltip of the object that takes presses at a point, or, where that object has none, of the
// drawn object under the point: over a button, a jellyfish below it shows its name. The banner's
// own tip never shows, since it takes no press. area: where the tip belongs, in logical pixels; it
// goes when the pointer leaves it.
struct Hover {
  std::string_view tip;  // empty: none
  PixelRect area;
  Pointer pointer = Pointer::Star;
};
Hover hoverAt(const Playfield& field, std::span<const DrawnObject> stack, double x, double y);

}  // namespace pirunamo::layout
