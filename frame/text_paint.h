// Labels' texts painted from a text sheet (text_sheet.h) as the window's Qt paints them: each glyph's
// coverage blended over what lies below, glyph after glyph, inside the label's rectangle. The baker
// paints its own sheet with these to check it against Qt before it writes it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "frame/text_sheet.h"
#include "layout/looks.h"

namespace pirunamo::frame::text {

// The tables of one sheet: the one pirunamo-bake wrote, or the baker's own while it checks.
struct Sheet {
  std::span<const Coverage> coverages;
  std::span<const uint8_t> coverageBytes;
  std::span<const Placed> placed;
  std::span<const Caption> captions;
  std::span<const FaceChar> faceChars;
  std::span<const Face> faces;
  std::span<const Snap> snaps;
  std::span<const std::string_view> jellyCaptions;
  int jellyLargest = 0;
  std::span<const Bits> jellyBits;
  std::span<const uint8_t> glyphEdges;
};

// RGBA pixels, rows top to bottom with no padding.
struct Canvas {
  std::span<uint8_t> rgba;
  int width = 0, height = 0;
};

// A rectangle in pixels: the label's, where its text is clipped.
struct Box {
  int x = 0, y = 0, width = 0, height = 0;
};

// Paints text in the font with the label's corner at box's top-left, clipped to box; false, with
// nothing painted, when the sheet holds no way to lay the text out in that font.
bool paintText(const Sheet& sheet, Canvas canvas, const FontKey& font, std::string_view text, Box box,
               layout::Rgb colour);

// Paints a jellyfish caption's glyph at a pixel size with its corner at x, y, unclipped: its inked
// pixels in colour and nothing else. False, with nothing painted, for a glyph or size not on the sheet.
bool paintJelly(const Sheet& sheet, Canvas canvas, std::string_view caption, int pixels, int x, int y,
                layout::Rgb colour);

// Where paintJelly would ink, as a box that holds every pixel it paints; an empty one where it paints
// nothing.
Box jellyBox(const Sheet& sheet, std::string_view caption, int pixels, int x, int y);

}  // namespace pirunamo::frame::text
