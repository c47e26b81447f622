/*
 * Copies pre-drawn strips of colour into an RGBA canvas, clipping to the canvas edges as it goes.
 * The painters work out a visible rectangle, find the source bytes through the strip table, and
 * hand runs of pixels to one small copying loop that also sets alpha to 255. The banner is built
 * in layers: its frame, then the text view, then the two scroll bars. The drag outline works
 * differently: it inverts pixels already in the canvas, so whatever lies beneath must be painted
 * first.
 */
#include "frame/widget_paint.h"

#include <algorithm>

namespace pirunamo::frame {
namespace {

Box whole(Canvas c) { return {0, 0, static_cast<int16_t>(c.width), static_cast<int16_t>(c.height)}; }

// Rectangles that don't overlap give a width or height of 0, not a negative one, so loops over the
// result simply don't run. With x 0, width 10 against x 20, width 5, left is 20, right is 10 and
// the width becomes 0.
Box meet(Box a, Box b) {
  const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  return {static_cast<int16_t>(left), static_cast<int16_t>(top),
          static_cast<int16_t>(std::max(0, right - left)), static_cast<int16_t>(std::max(0, bottom - top))};
}

uint8_t* pixelAt(Canvas c, int x, int y) { return &c.rgba[(static_cast<std::size_t>(y) * c.width + x) * 4]; }

// n pixels side by side from `to` on, taken `step` bytes apart as R G B from `from` on.
void putRun(uint8_t* to, const uint8_t* from, int n, int step) {
  // A step of 3 walks along packed R G B; a step of 0 repeats one colour for the whole run.
  // Nothing is written when n is 0 or less.
  for (; n > 0; --n, to += 4, from += step) to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
}

const uint8_t* pixelOf(const WidgetSheets& sheets, const Sheet& s, int x, int y) {
  // The table is indexed by row, or by column for a sheet stored that way. In a column sheet,
  // pixel (5, 2) is in strip s.strips + 5, 6 bytes from its start.
  const uint32_t strip = sheets.strips[s.strips + static_cast<uint32_t>(s.columns ? x : y)];
  return &sheets.pixels[strip + static_cast<uint32_t>(s.columns ? y : x) * 3];
}

}  // namespace

void paintSheet(Canvas canvas, const WidgetSheets& sheets, const Sheet& sheet, int x, int y, Box clip) {
  // Everything below stays inside this area, so x and y may be negative or the sheet may hang over
  // an edge.
  const Box area = meet(meet(clip, whole(canvas)),
                        {static_cast<int16_t>(x), static_cast<int16_t>(y), sheet.width, sheet.height});
  if (!sheet.columns) {
    for (int row = area.y; row < area.y + area.height; ++row)
      putRun(pixelAt(canvas, area.x, row), pixelOf(sheets, sheet, area.x - x, row - y), area.width, 3);
    return;
  }
  // Neighbours in a column strip are one canvas row apart, so the pixels go down one at a time.
  // The strip is looked up once per column, and from then advances 3 bytes per row.
  for (int col = area.x; col < area.x + area.width; ++col) {
    const uint8_t* from = pixelOf(sheets, sheet, col - x, area.y - y);
    for (int row = area.y; row < area.y + area.height; ++row, from += 3)
      putRun(pixelAt(canvas, col, row), from, 1, 0);
  }
}

void paintButton(Canvas canvas, const WidgetSheets& sheets, const Sheet (&states)[4], int x, int y, bool down,
                 bool focused) {
  // Held down and focused gives 2 + 1 = 3, the last of the four states.
  const Sheet& s = states[(down ? 2 : 0) + (focused ? 1 : 0)];
  paintSheet(canvas, sheets, s, x, y, whole(canvas));
}

void paintBanner(Canvas canvas, const WidgetSheets& sheets, int x, int y, int across, int down) {
  const auto at = [&](Box b) {
    return Box{static_cast<int16_t>(x + b.x), static_cast<int16_t>(y + b.y), b.width, b.height};
  };
  // The frame goes first because its view and bars are black; the later steps cover them.
  paintSheet(canvas, sheets, sheets.bannerFrame, x, y, whole(canvas));

  const Box view = meet(at(sheets.view), whole(canvas));
  // Where the page's top-left corner falls on the canvas, possibly outside the view. Scrolling
  // across moves it left by that many pixels, while scrolling down goes by lines through a table,
  // so down must be a valid index into pageTop.
  const int pageX = x + sheets.view.x + sheets.pageLeft - across;
  const int pageY = y + sheets.view.y + sheets.pageTop[static_cast<std::size_t>(down)];
  // Each row of the view: the page (stored row by row) where it reaches, its base colour around it.
  const int viewRight = view.x + view.width;
  for (int row = view.y; row < view.y + view.height; ++row) {
    // For a row the page doesn't reach, both stay at the right edge and the first run fills the
    // whole row with the base colour.
    int left = viewRight, right = viewRight;
    if (row >= pageY && row < pageY + sheets.page.height) {
      // Splits the row into base, page, base. With a view from 10 to 110 and a page 80 wide at
      // -20, left is 10 and right is 60: no base, 50 pixels from page column 30 on, then 50 of
      // base.
      left = std::clamp(pageX, static_cast<int>(view.x), viewRight);
      right = std::clamp(pageX + sheets.page.width, left, viewRight);
    }
    putRun(pixelAt(canvas, view.x, row), sheets.pageBase, left - view.x, 0);
    // Without this test, a page scrolled clear of the view would have a strip looked up at a
    // column it doesn't have.
    if (right > left)
      putRun(pixelAt(canvas, left, row), pixelOf(sheets, sheets.page, left - pageX, row - pageY),
             right - left, 3);
    putRun(pixelAt(canvas, right, row), sheets.pageBase, viewRight - right, 0);
  }

  // The search relies on the values rising, and its position also picks the matching sheet. across
  // must not exceed the last value.
  const auto value = std::lower_bound(sheets.acrossValues.begin(), sheets.acrossValues.end(), across);
  const Box bar = at(sheets.acrossBar);
  paintSheet(canvas, sheets,
             sheets.acrossSheets[static_cast<std::size_t>(value - sheets.acrossValues.begin())], bar.x, bar.y,
             whole(canvas));
  const Box side = at(sheets.downBar);
  paintSheet(canvas, sheets, sheets.downSheets[static_cast<std::size_t>(down)], side.x, side.y,
             whole(canvas));
}

// With size 10, reach 2 and extent 100, near is 12: positions -9 to 2 give classes 0 to 11, 3 to
// 87 share class 12, and 88 to 99 give 13 to 24. That makes the 25 classes outlineClasses counts.
int outlineClass(int at, int size, int extent, int reach) {
  const int near = size + reach;  // classes at each end
  if (at <= -size || at >= extent) return -1;
  if (at <= reach) return at + size - 1;
  if (at < extent - near) return near;
  return near + 1 + at - (extent - near);
}

void invertOutline(Canvas canvas, const WidgetSheets& sheets, int x, int y, int width, int height) {
  // The masks are laid out for one width and height; another size would read the wrong bits.
  if (width != sheets.outlineWidth || height != sheets.outlineHeight) return;
  const int column = outlineClass(x, width, canvas.width, sheets.outlineReach);
  const int row = outlineClass(y, height, canvas.height, sheets.outlineReach);
  if (column < 0 || row < 0) return;
  const std::size_t mask =
      sheets.outlineMasks[static_cast<std::size_t>(row) * outlineClasses(width, sheets.outlineReach) +
                          static_cast<std::size_t>(column)];
  // Masks start on whole bytes, so the bit count is rounded up: 10 by 5 is 50 bits, 7 bytes.
  const uint8_t* bits = &sheets.outlineBits[mask * ((static_cast<std::size_t>(width) * height + 7) / 8)];
  for (int dy = 0; dy < height; ++dy)
    for (int dx = 0; dx < width; ++dx) {
      // Bits run from the lowest in each byte, so bit 13 is bit 5 of byte 1. The bounds test is
      // needed because the box may lie partly off the canvas.
      const int bit = dy * width + dx, col = x + dx, r = y + dy;
      if (!(bits[bit / 8] >> (bit % 8) & 1) || col < 0 || r < 0 || col >= canvas.width || r >= canvas.height)
        continue;
      uint8_t* p = &canvas.rgba[(static_cast<std::size_t>(r) * canvas.width + col) * 4];
      // Alpha stays as it is. Inverting twice restores the colours, so a second call on the same
      // pixels erases the outline.
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(~p[c]);
    }
}

}  // namespace pirunamo::frame
