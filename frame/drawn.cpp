/*
 * Paints the drawn layer, the background and then the images and labels of stack_, and reports for
 * each object where it shows and what it looks like. The change painter compares those reports
 * between frames, then calls paintDrawn once for each rectangle that differs. Both walks go
 * through stack_ backwards, so its first entry ends up on top. Reports and painting depend on
 * extentOf, which must cover every pixel an object paints.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "art/pixels.h"
#include "frame/frame.h"
#include "frame/text_paint.h"
#include "frame/text_sheet.h"

namespace pirunamo::frame {
namespace {

const text::Sheet& sheet() {
  static const text::Sheet baked{text::coverages(), text::coverageBytes(), text::placed(),
                                 text::captions(),  text::faceChars(),     text::faces(),
                                 text::snaps(),     text::jellyCaptions(), text::jellyLargest(),
                                 text::jellyBits(), text::glyphEdges(0)};
  return baked;
}

text::Canvas canvasOf(std::span<uint8_t> rgba) { return {rgba, Frame::kWidth, Frame::kHeight}; }

// The part of a rectangle inside clip, itself inside the client area: columns x0..x1 - 1, rows
// y0..y1 - 1.
struct Inside {
  int x0, y0, x1, y1;
};
Inside inside(const layout::PixelRect& clip, int x, int y, int width, int height) {
  // Without an overlap the result is empty, with x0 >= x1 or y0 >= y1: a clip of columns 10..29
  // and a rectangle at x 40, 5 wide, give x0 = 40 and x1 = 30. Callers have to expect that.
  return {std::max(x, clip.x), std::max(y, clip.y), std::min(x + width, clip.x + clip.width),
          std::min(y + height, clip.y + clip.height)};
}

void fill(std::span<uint8_t> rgba, const layout::PixelRect& clip, int x, int y, int width, int height,
          layout::Rgb c) {
  const Inside s = inside(clip, x, y, width, height);
  const uint8_t pixel[4] = {c.r, c.g, c.b, 255};
  for (int py = s.y0; py < s.y1; ++py) {
    uint8_t* to = &rgba[(static_cast<std::size_t>(py) * Frame::kWidth + s.x0) * 4];
    for (int px = s.x0; px < s.x1; ++px, to += 4) std::memcpy(to, pixel, 4);
  }
}

// A picture copied with its corner at x, y: every picture the drawn layer shows is opaque, so its
// rows are copied as they are.
void copy(std::span<uint8_t> rgba, const layout::PixelRect& clip, const art::Pixels& picture, int x, int y) {
  const Inside s = inside(clip, x, y, picture.width, picture.height);
  // A negative x1 - x0 cast to size_t would ask memcpy for a huge length. Empty rows need no test,
  // as the loop then never runs.
  if (s.x0 >= s.x1) return;
  // A picture cut at the left or top starts further in: at x = -5 with the clip at 0, each row is
  // read from column 5.
  for (int py = s.y0; py < s.y1; ++py)
    std::memcpy(&rgba[(static_cast<std::size_t>(py) * Frame::kWidth + s.x0) * 4],
                &picture.rgba[(static_cast<std::size_t>(py - y) * picture.width + (s.x0 - x)) * 4],
                static_cast<std::size_t>(s.x1 - s.x0) * 4);
}

void paintLabel(std::span<uint8_t> rgba, const layout::DrawnObject& o) {
  const Label& l = *o.label;
  const layout::PixelRect r = o.pixels();
  if (o.look.background)
    fill(rgba, {0, 0, Frame::kWidth, Frame::kHeight}, r.x, r.y, r.width, r.height, *o.look.background);
  // A nonzero look.pixels overrides the font's height. extentOf makes the same choice, and the two
  // must agree or the extent no longer fits what is painted.
  const int pixels = o.look.pixels ? o.look.pixels : static_cast<int>(l.font.pixelHeight());
  if (l.Caption.empty() || pixels <= 0) return;
  if (l.AutoSize) {
    text::glyphEdges(pixels);  // the glyphs unpacked as far as this size
    text::paintJelly(sheet(), canvasOf(rgba), l.Caption, pixels, r.x, r.y, o.look.text);
    return;
  }
  text::paintText(sheet(), canvasOf(rgba), {o.look.family, static_cast<int16_t>(pixels), o.look.bold},
                  l.Caption, {r.x, r.y, r.width, r.height}, o.look.text);
}

// Where a visible drawn object paints: an image's picture, a label's rectangle and, for a jellyfish,
// its glyph, which may reach past it.
layout::PixelRect extentOf(const layout::DrawnObject& o) {
  // The picture's own size counts here, since copy paints it unscaled.
  if (o.image) {
    const art::Pixels p = art::pixelsOf(o.image->picture().source());
    return {layout::px(o.image->Left), layout::px(o.image->Top), p.width, p.height};
  }
  const Label& l = *o.label;
  layout::PixelRect r = o.pixels();
  const int pixels = o.look.pixels ? o.look.pixels : static_cast<int>(l.font.pixelHeight());
  if (!l.AutoSize || l.Caption.empty() || pixels <= 0) return r;
  // Needed before jellyBox, as before paintJelly: the sheet itself was built with glyphEdges(0).
  text::glyphEdges(pixels);
  const text::Box g = text::jellyBox(sheet(), l.Caption, pixels, r.x, r.y);
  if (g.width <= 0 || g.height <= 0) return r;
  // An empty label rectangle is left out, since joining it would stretch the extent to its corner.
  if (r.width <= 0 || r.height <= 0) return {g.x, g.y, g.width, g.height};
  // Label columns 10..29 and glyph columns 5..34 join to x0 = 5, width 35 - 5 = 30.
  const int x0 = std::min(r.x, g.x), y0 = std::min(r.y, g.y);
  return {x0, y0, std::max(r.x + r.width, g.x + g.width) - x0, std::max(r.y + r.height, g.y + g.height) - y0};
}

}  // namespace

void Frame::drawnShown(std::vector<Shown>& out) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    Shown& s = out.emplace_back();
    // A hidden object keeps its blank entry, because paintChanges compares entries by index;
    // appearing or going then shows as a difference.
    if (!it->visible()) continue;
    s.at = extentOf(*it);
    if (it->image) {
      s.what = it->image->picture().source();
    } else {
      const Label& l = *it->label;
      // The '\0' keeps caption and height apart: "a1" at 2 and "a" at 12 would otherwise read the
      // same.
      s.what = l.Caption + '\0' + std::to_string(l.font.pixelHeight()) + (l.AutoSize ? "a" : "");
    }
  }
}

void Frame::paintDrawn(std::span<uint8_t> rgba, const layout::PixelRect& clip) const {
  // The window's colour where the background picture, at the corner, does not reach.
  const art::Pixels background = art::pixelsOf("background");
  fill(rgba, clip, background.width, 0, kWidth - background.width, kHeight, layout::kWindowColour);
  fill(rgba, clip, 0, background.height, background.width, kHeight - background.height,
       layout::kWindowColour);
  copy(rgba, clip, background, 0, 0);
  // Objects that meet clip are painted unclipped, so pixels outside clip are not a finished
  // picture and the caller must not use them.
  const layout::PixelRect whole{0, 0, kWidth, kHeight};
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!it->visible() || !meets(extentOf(*it), clip)) continue;
    if (it->image)
      copy(rgba, whole, art::pixelsOf(it->image->picture().source()), layout::px(it->image->Left),
           layout::px(it->image->Top));
    else
      paintLabel(rgba, *it);
  }
}

}  // namespace pirunamo::frame
