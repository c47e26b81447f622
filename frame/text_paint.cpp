/*
 * Paints texts into RGBA pixels from a sheet's tables, changing only the canvas's colour bytes and
 * leaving alpha as it was. Label text is looked up first as a whole caption with stored positions,
 * then laid out character by character from a matching face; both ways end in blend, which mixes
 * and clips. Jellyfish glyphs go another way: jellyBits finds the box for a caption and size, and
 * paintJelly fills solid runs between its edges.
 */
#include "frame/text_paint.h"

#include <algorithm>

namespace pirunamo::frame::text {
namespace {

// x * a / 255 as Qt rounds it.
inline int byteMul(int x, int a) {
  // Divides by 255 without a division and keeps the ends exact: 255 by 255 gives 255, and 200 by
  // 128 gives 100.
  const int t = x * a;
  return (t + (t >> 8) + 0x80) >> 8;
}

bool sameFont(const FontKey& a, const FontKey& b) {
  return a.family == b.family && a.pixels == b.pixels && a.bold == b.bold;
}

// One glyph's coverage with its origin at x, y, clipped to box and the canvas.
void blend(const Sheet& sheet, Canvas canvas, const Coverage& c, int x, int y, Box box, layout::Rgb colour) {
  const int left = x + c.dx, top = y + c.dy;
  // The overlap of glyph, box and canvas; where they do not meet, the loops do not run. A glyph 6
  // wide at 8 in a box from 10 paints columns 10 to 13.
  const int x0 = std::max({left, box.x, 0}), x1 = std::min({left + c.width, box.x + box.width, canvas.width});
  const int y0 = std::max({top, box.y, 0}),
            y1 = std::min({top + c.height, box.y + box.height, canvas.height});
  const uint8_t text[3] = {colour.r, colour.g, colour.b};
  for (int py = y0; py < y1; ++py) {
    // Counted from the unclipped top, so a glyph cut off above still reads its proper rows.
    const uint8_t* a = sheet.coverageBytes.data() + c.at + static_cast<std::size_t>(py - top) * c.width;
    uint8_t* d = canvas.rgba.data() + static_cast<std::size_t>(py) * canvas.width * 4;
    for (int px = x0; px < x1; ++px) {
      const int alpha = a[px - left];
      if (alpha == 0) continue;
      // The two products are at most alpha and 255 - alpha, so their sum fits a byte.
      for (int k = 0; k < 3; ++k)
        d[px * 4 + k] = static_cast<uint8_t>(byteMul(text[k], alpha) + byteMul(d[px * 4 + k], 255 - alpha));
    }
  }
}

// The face character that text starts with, or none.
const FaceChar* faceCharAt(std::span<const FaceChar> chars, std::string_view text) {
  for (const FaceChar& c : chars)
    if (text.starts_with(c.utf8)) return &c;
  return nullptr;
}

}  // namespace

bool paintText(const Sheet& sheet, Canvas canvas, const FontKey& font, std::string_view text, Box box,
               layout::Rgb colour) {
  // Whole captions come before faces, so stored positions win over plain advances.
  for (const Caption& c : sheet.captions) {
    if (c.text != text || !sameFont(c.font, font)) continue;
    for (const Placed& g : sheet.placed.subspan(c.first, c.count))
      blend(sheet, canvas, sheet.coverages[g.coverage], box.x + g.x, box.y, box, colour);
    return true;
  }
  // The first face with this font decides: if it lacks a character the answer is false, and no
  // later face is tried.
  for (const Face& f : sheet.faces) {
    if (!sameFont(f.font, font)) continue;
    const std::span<const FaceChar> chars = sheet.faceChars.subspan(f.first, f.count);
    // Laid out first, so that a text the face cannot show paints nothing.
    for (std::string_view rest = text; !rest.empty();) {
      const FaceChar* c = faceCharAt(chars, rest);
      if (!c) return false;
      rest.remove_prefix(c->utf8.size());
    }
    int32_t pen = 0;  // 64ths of a pixel from the box's left
    for (std::string_view rest = text; !rest.empty();) {
      const FaceChar& c = *faceCharAt(chars, rest);
      // The low six bits are the fraction and the rest whole pixels: a pen at 150 is 2 pixels and
      // 22/64, so snaps[22] picks the phase and any carry.
      const Snap snap = sheet.snaps[static_cast<std::size_t>(pen & 63)];
      blend(sheet, canvas, sheet.coverages[c.coverage[snap.phase]], box.x + (pen >> 6) + snap.carry, box.y,
            box, colour);
      pen += c.advance;
      rest.remove_prefix(c.utf8.size());
    }
    return true;
  }
  return false;
}

namespace {

// Null for an unknown caption or a size outside 1 to jellyLargest. With a largest size of 40,
// glyph 2 at 5 pixels is entry 2 * 40 + 4 = 84.
const Bits* jellyBits(const Sheet& sheet, std::string_view caption, int pixels) {
  const auto glyph = std::find(sheet.jellyCaptions.begin(), sheet.jellyCaptions.end(), caption);
  if (glyph == sheet.jellyCaptions.end() || pixels < 1 || pixels > sheet.jellyLargest) return nullptr;
  return &sheet.jellyBits[static_cast<std::size_t>(glyph - sheet.jellyCaptions.begin()) * sheet.jellyLargest +
                          static_cast<std::size_t>(pixels - 1)];
}

}  // namespace

// Uses the same lookup and offsets as paintJelly, so the two must change together. The box is not
// cut to a canvas.
Box jellyBox(const Sheet& sheet, std::string_view caption, int pixels, int x, int y) {
  const Bits* b = jellyBits(sheet, caption, pixels);
  if (!b) return {};
  return {x + b->dx, y + b->dy, b->width, b->height};
}

bool paintJelly(const Sheet& sheet, Canvas canvas, std::string_view caption, int pixels, int x, int y,
                layout::Rgb colour) {
  const Bits* found = jellyBits(sheet, caption, pixels);
  if (!found) return false;
  const Bits& b = *found;
  const int left = x + b.dx, top = y + b.dy;
  // The sheet's edges must already be unpacked as far as this size.
  const uint8_t* from = sheet.glyphEdges.data() + b.at;
  uint8_t edges[kMostEdges];
  int count = 0;
  for (int row = 0; row < b.height; ++row) {
    // Rows off the canvas are decoded too, because the next row may be steps from this one and
    // from must move past it.
    if (const uint8_t head = *from++; head == kSameEdges) {
      for (int k = 0; k < count; ++k) edges[k] = static_cast<uint8_t>(edges[k] + *from++);
    } else {
      count = head;
      for (int k = 0; k < count; ++k) edges[k] = *from++;
    }
    const int py = top + row;
    if (py < 0 || py >= canvas.height) continue;
    uint8_t* line = canvas.rgba.data() + static_cast<std::size_t>(py) * canvas.width * 4;
    // The stop column is not inked: edges 3 and 7 fill columns 3 to 6 of the box.
    for (int k = 0; k + 1 < count; k += 2)
      for (int px = std::max(left + edges[k], 0); px < std::min(left + edges[k + 1], canvas.width); ++px) {
        line[px * 4] = colour.r;
        line[px * 4 + 1] = colour.g;
        line[px * 4 + 2] = colour.b;
      }
  }
  return true;
}

}  // namespace pirunamo::frame::text
