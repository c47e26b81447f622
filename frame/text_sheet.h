// What pirunamo-bake drew of the labels' texts, for the frame to paint with no toolkit: each glyph's
// coverage as the window's Qt draws it, where Qt lays out the captions the rules can show, and the
// jellyfish glyphs at every size they reach.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pirunamo::frame::text {

// A glyph's antialiased coverage, cropped to the pixels it touches: width * height alpha bytes, rows top
// to bottom, from `at` in coverageBytes(). Its top-left lies dx, dy from the glyph's origin: the whole
// pixel at or left of the glyph's pen position, on the top of the line.
struct Coverage {
  int16_t dx = 0, dy = 0;
  uint16_t width = 0, height = 0;
  uint32_t at = 0;
};

// One glyph of a caption as Qt lays it out: a coverage whose origin lies x pixels right of the
// label's left edge.
struct Placed {
  uint16_t coverage = 0;
  int16_t x = 0;
};

// The font a label draws in (layout::LabelLook): an empty family is the application's default face.
struct FontKey {
  std::string_view family;
  int16_t pixels = 0;
  bool bold = false;
};

// A caption whose every glyph is placed as Qt placed it: placed()[first, first + count).
struct Caption {
  FontKey font;
  std::string_view text;
  uint16_t first = 0, count = 0;
};

// A character drawn on its own at each phase Qt puts a glyph at: its advance in 64ths of a pixel
// and its coverage at each phase.
inline constexpr int kPhases = 4;
struct FaceChar {
  std::string_view utf8;
  int32_t advance = 0;
  uint16_t coverage[kPhases] = {};
};

// A face whose texts are laid out by plain advances, glyph after glyph from the label's left edge
// (the time taken): faceChars()[first, first + count).
struct Face {
  FontKey font;
  uint16_t first = 0, count = 0;
};

// Where a glyph lands for the fraction of its pen position (64ths of a pixel, the index): its
// origin moves `carry` whole pixels right and it is drawn at `phase`.
struct Snap {
  uint8_t carry = 0, phase = 0;
};

// A jellyfish glyph at one pixel size, cropped to its inked pixels: a box whose top-left lies dx, dy
// from the label's corner, its rows from byte `at` of glyphEdges(), top to bottom. A row is the
// columns where ink starts and stops, in pairs (start inclusive, stop exclusive, from the box's left):
// a count and that many columns, or kSameEdges and as many signed steps from the row above's columns.
inline constexpr uint8_t kSameEdges = 255;
inline constexpr int kMostEdges = 64;  // in any row
struct Bits {
  int16_t dx = 0, dy = 0;
  uint16_t width = 0, height = 0;
  uint32_t at = 0;
};

std::span<const Coverage> coverages();
std::span<const uint8_t> coverageBytes();
std::span<const Placed> placed();
std::span<const Caption> captions();
std::span<const FaceChar> faceChars();
std::span<const Face> faces();
std::span<const Snap, 64> snaps();

// The jellyfish captions (the glyph characters) in the sheet's order, and their largest pixel size:
// glyph g at pixel size p (1..jellyLargest()) is jellyBits()[g * jellyLargest() + p - 1].
std::span<const std::string_view> jellyCaptions();
int jellyLargest();
std::span<const Bits> jellyBits();
// The glyphs' edges, unpacked for every glyph as far as `pixels` (0 for none yet; more as they are
// asked for, into the same bytes).
std::span<const uint8_t> glyphEdges(int pixels);

}  // namespace pirunamo::frame::text
