/*
 * Cuts one glyph out of the baked sheet at the offset its index and size give; an unknown caption
 * or size gives a null bitmap.
 */
#include <algorithm>

#include "window/art/glyphs.h"

namespace pirunamo::assets {

QBitmap sheetGlyph(std::string_view caption, int pixels) {
  const auto* glyph = std::find(kSheetGlyphs.begin(), kSheetGlyphs.end(), caption);
  if (glyph == kSheetGlyphs.end() || pixels < 1 || pixels > kSheetLargest) return QBitmap();
  const int at = sheetOffset(static_cast<int>(glyph - kSheetGlyphs.begin()), pixels);
  return QBitmap::fromData(QSize(pixels, pixels), kGlyphSheet + at, QImage::Format_MonoLSB);
}

}  // namespace pirunamo::assets
