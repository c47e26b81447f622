/*
 * Decides which object a point in the window belongs to, for presses and for tooltips. A point is
 * first moved to its nearest whole pixel, then tried against the picture boxes, the buttons and
 * the drawn stack, in that order. The hover lookup starts from the press result and may search the
 * stack again.
 */
#include "layout/pointing.h"

#include <cmath>

namespace pirunamo::layout {
namespace {

// Qt takes a point at its nearest whole pixel, a half going up.
double wholePixel(double pixels) { return std::floor(pixels + 0.5); }
double atWholePixel(double twips) { return wholePixel(twips / kTwipsPerPixel) * kTwipsPerPixel; }

// Whether the rectangle holds the point (twips).
bool holds(const PixelRect& r, double x, double y) {
  // The right and bottom edges are excluded, so boxes side by side never both claim a point.
  const double column = x / kTwipsPerPixel, row = y / kTwipsPerPixel;
  return column >= r.x && column < r.x + r.width && row >= r.y && row < r.y + r.height;
}

template <class Object>
PixelRect rectOf(const Object& o) {
  return pxRect(o.Left, o.Top, o.Width, o.Height);
}

}  // namespace

TwipPoint pressPoint(double xPixels, double yPixels) {
  return {static_cast<float>(wholePixel(xPixels) * kTwipsPerPixel),
          static_cast<float>(wholePixel(yPixels) * kTwipsPerPixel)};
}

PressTaker pressAt(const Playfield& f, std::span<const DrawnObject> stack, double x, double y) {
  // Rounding first makes the tests use the same spot pressPoint reports: pixel 10.5 counts as 11.
  x = atWholePixel(x);
  y = atWholePixel(y);
  // Counts down from the topmost box; k is signed so that the loop can end below 0.
  for (int k = static_cast<int>(f.Picture1.size()) - 1; k >= 0; --k) {
    const PictureBox& box = f.Picture1[k];
    if (box.Visible && box.Enabled && holds(rectOf(box), x, y)) return {Taker::PictureBox, k};
  }
  if (f.cmdRetry.Visible && holds(rectOf(f.cmdRetry), x, y)) return {Taker::Retry};
  if (f.cmdQuit.Visible && holds(rectOf(f.cmdQuit), x, y)) return {Taker::Quit};
  if (const DrawnObject* o = objectAt(stack, x, y)) return {Taker::Drawn, -1, o};
  return {};
}

Hover hoverAt(const Playfield& f, std::span<const DrawnObject> stack, double x, double y) {
  const PressTaker taker = pressAt(f, stack, x, y);
  if (taker.taker == Taker::PictureBox && !kPictureBoxTips[taker.box].empty())
    return {kPictureBoxTips[taker.box], rectOf(f.Picture1[taker.box])};
  // Searches the stack directly, since a button or an untipped box may have taken the press above
  // a drawn object. x and y are still unrounded here.
  const DrawnObject* o = objectAt(stack, atWholePixel(x), atWholePixel(y));
  if (o && !o->look.tip.empty()) return {o->look.tip, o->pixels()};
  return {};
}

}  // namespace pirunamo::layout
