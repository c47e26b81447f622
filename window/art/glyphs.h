// The jellyfish as the game shows them: one glyph of the glyph font, drawn with whole inked pixels
// only. Every size a jellyfish reaches is drawn once at build time into the glyph sheet, so the game
// loads no font while they grow; any other size is drawn when it is first shown.
#pragma once

#include <QBitmap>
#include <QFont>
#include <QStringList>
#include <array>
#include <string_view>

#include "rules/playfield.h"

namespace pirunamo::assets {

// The installed faces that the layout's Gothic names stand for: IPAPGothic, then the glyph font
// (whose family is empty before the glyph font could be registered).
QStringList gothicFaces();

// The glyph drawn in the set bits of a square bitmap as wide as the font's pixel size, from its
// baseline at the font's ascent.
QBitmap drawGlyph(QFont font, std::string_view caption);

// What the sheet holds: these glyphs at every pixel size from 1 to kSheetLargest (72 pt, the largest
// a jellyfish is shown at), each a square of rows of whole bytes, lowest bit leftmost.
inline constexpr std::array<std::string_view, 3> kSheetGlyphs = {Glyph::Swim1, Glyph::Swim2, Glyph::Struck};
inline constexpr int kSheetLargest = 96;
constexpr int sheetRowBytes(int pixels) { return (pixels + 7) / 8; }
// Where a glyph (by its index in kSheetGlyphs) at a pixel size starts in the sheet, in bytes.
constexpr int sheetOffset(int glyph, int pixels) {
  int perGlyph = 0, before = 0;
  for (int p = 1; p <= kSheetLargest; ++p) {
    if (p == pixels) before = perGlyph;
    perGlyph += p * sheetRowBytes(p);
  }
  return glyph * perGlyph + (pixels > kSheetLargest ? perGlyph : before);
}
inline constexpr int kSheetBytes = sheetOffset(static_cast<int>(kSheetGlyphs.size()), 1);
// The sheet itself, in the glyph_sheet library that the build makes with pirunamo-glyph-sheet.
extern const unsigned char kGlyphSheet[kSheetBytes];
// The sheet's copy of a glyph at a pixel size, or a null bitmap where the sheet has none (glyph_sheet).
QBitmap sheetGlyph(std::string_view caption, int pixels);

}  // namespace pirunamo::assets
