/*
 * Fills the buffer with the window colour at full alpha; a trailing group of under four bytes
 * stays untouched.
 */
#include "web/frame/frame.h"
#include "web/frame/text_sheet.h"

namespace pirunamo::web {

void Frame::paintDrawn(std::span<uint8_t> rgba) const {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    rgba[i] = layout::kWindowColour.r;
    rgba[i + 1] = layout::kWindowColour.g;
    rgba[i + 2] = layout::kWindowColour.b;
    rgba[i + 3] = 255;
  }
}

}  // namespace pirunamo::web
