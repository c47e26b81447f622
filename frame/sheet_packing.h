// The sheets' bulkiest tables as frame/sheets/ holds them: pirunamo-bake packs them so that they take
// less room in the page's module once a host has compressed it, and the frame unpacks them once,
// when it first paints. Each unpack gives back exactly what its pack was given.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "frame/text_sheet.h"

namespace pirunamo::frame::packing {

// R G B pixels as a palette (R G B of each colour, the most used first) and each pixel's colour by its
// place in the palette: one byte below 255, or 255 and two bytes more.
struct Pixels {
  std::vector<uint8_t> palette;
  std::vector<uint8_t> colours;
};
Pixels packPixels(std::span<const uint8_t> rgb);
std::vector<uint8_t> unpackPixels(std::span<const uint8_t> palette, std::span<const uint8_t> colours);

// A list of numbers as its steps: the first, then each one's difference from the one before, each
// step in as few bytes as it takes (seven bits a byte, the sign in the lowest bit).
std::vector<uint8_t> steps(std::span<const uint32_t> values);
std::vector<uint8_t> steps(std::span<const uint16_t> values);
template <class T>
std::vector<T> unstep(std::span<const uint8_t> steps) {
  std::vector<T> values;
  int64_t sum = 0;
  for (std::size_t i = 0; i < steps.size();) {
    uint64_t step = 0;
    for (int shift = 0;; shift += 7) {
      step |= uint64_t{steps[i] & 0x7Fu} << shift;
      if (!(steps[i++] & 0x80)) break;
    }
    sum += step & 1 ? -static_cast<int64_t>(step >> 1) - 1 : static_cast<int64_t>(step >> 1);
    values.push_back(static_cast<T>(sum));
  }
  return values;
}

// A table of rows `width` bytes wide, written column after column: records of `width` bytes as every
// record's first byte, then every second one; and back, as a table as wide as there are records.
std::vector<uint8_t> transposed(std::span<const uint8_t> table, std::size_t width);

// The jellyfish glyphs' edges (text::glyphEdges() for the boxes text::jellyBits(): each glyph at each of
// `largest` sizes), each row as what is left once it is foretold: from the row above where that has
// as many edges, or from the same glyph a pixel size smaller, scaled up. A packed row is as long as the
// row it packs, so each box's packed rows lie from its `at` too.
std::vector<uint8_t> packEdges(std::span<const text::Bits> bits, std::span<const uint8_t> edges, int largest);

// Unpacks them a size at a time, every glyph at a size before any at the next, only as far as asked.
class EdgeUnpacker {
 public:
  EdgeUnpacker(std::span<const text::Bits> bits, std::span<const uint8_t> packed, int largest);
  // The edges, every glyph unpacked at every size up to `pixels` (the largest at most).
  std::span<const uint8_t> upTo(int pixels);

 private:
  void unpackSize(int pixels);

  std::span<const text::Bits> bits_;
  std::span<const uint8_t> packed_;
  int largest_;
  std::vector<uint8_t> edges_;
  int unpacked_ = 0;  // sizes so far
  // Each glyph's rows at the size last unpacked: all their edges, and where each row's start.
  std::vector<std::vector<int>> rows_;
  std::vector<std::vector<std::size_t>> starts_;
};
std::vector<uint8_t> unpackEdges(std::span<const text::Bits> bits, std::span<const uint8_t> packed,
                                 int largest);

}  // namespace pirunamo::frame::packing
