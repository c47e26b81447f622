#include <algorithm>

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
                                 text::jellyBits(), text::glyphEdges()};
  return baked;
}

text::Canvas canvasOf(std::span<uint8_t> rgba) { return {rgba, Frame::kWidth, Frame::kHeight}; }

// The part of a rectangle inside the client area: columns x0..x1 - 1, rows y0..y1 - 1.
struct Inside {
  int x0, y0, x1, y1;
};
Inside inside(int x, int y, int width, int height) {
  return {std::max(x, 0), std::max(y, 0), std::min(x + width, Frame::kWidth),
          std::min(y + height, Frame::kHeight)};
}

void fill(std::span<uint8_t> rgba, int x, int y, int width, int height, layout::Rgb c) {
  const Inside s = inside(x, y, width, height);
  for (int py = s.y0; py < s.y1; ++py)
    for (int px = s.x0; px < s.x1; ++px) {
      uint8_t* d = &rgba[(static_cast<std::size_t>(py) * Frame::kWidth + px) * 4];
      d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
    }
}

// A picture copied with its corner at x, y: every picture the drawn layer shows is opaque.
void copy(std::span<uint8_t> rgba, const art::Pixels& picture, int x, int y) {
  const Inside s = inside(x, y, picture.width, picture.height);
  if (s.x0 >= s.x1) return;
  for (int py = s.y0; py < s.y1; ++py) {
    const uint8_t* from = &picture.rgba[(static_cast<std::size_t>(py - y) * picture.width + (s.x0 - x)) * 4];
    uint8_t* to = &rgba[(static_cast<std::size_t>(py) * Frame::kWidth + s.x0) * 4];
    for (int n = 0; n < s.x1 - s.x0; ++n, from += 4, to += 4)
      to[0] = from[0], to[1] = from[1], to[2] = from[2], to[3] = 255;
  }
}

void paintLabel(std::span<uint8_t> rgba, const layout::DrawnObject& o) {
  const Label& l = *o.label;
  const layout::PixelRect r = o.pixels();
  if (o.look.background) fill(rgba, r.x, r.y, r.width, r.height, *o.look.background);
  const int pixels = o.look.pixels ? o.look.pixels : static_cast<int>(l.font.pixelHeight());
  if (l.Caption.empty() || pixels <= 0) return;
  if (l.AutoSize) {
    text::paintJelly(sheet(), canvasOf(rgba), l.Caption, pixels, r.x, r.y, o.look.text);
    return;
  }
  text::paintText(sheet(), canvasOf(rgba), {o.look.family, static_cast<int16_t>(pixels), o.look.bold},
                  l.Caption, {r.x, r.y, r.width, r.height}, o.look.text);
}

}  // namespace

void Frame::paintDrawn(std::span<uint8_t> rgba) const {
  fill(rgba, 0, 0, kWidth, kHeight, layout::kWindowColour);
  copy(rgba, art::pixelsOf("background"), 0, 0);
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!it->visible()) continue;
    if (it->image)
      copy(rgba, art::pixelsOf(it->image->picture().source()), layout::px(it->image->Left),
           layout::px(it->image->Top));
    else
      paintLabel(rgba, *it);
  }
}

}  // namespace pirunamo::frame
