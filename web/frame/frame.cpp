/*
 * Holds the banner's scroll position at zero or above, and paints in two passes over one buffer.
 */
#include "web/frame/frame.h"

#include <algorithm>

namespace pirunamo::web {

void BannerView::scroll(int32_t chars, int32_t lines) {
  // Clamped on each call: 3 with chars -5 gives 0.
  across_ = std::max(0, across_ + chars);
  down_ = std::max(0, down_ + lines);
}

Frame::Frame(const Playfield& field, const Label& credit)
    : field_(field), stack_(layout::stackOf(field, credit)) {}

void Frame::paint(const BannerView& banner, const WidgetStates& widgets, std::span<uint8_t> rgba) const {
  paintDrawn(rgba);
  paintWidgets(banner, widgets, rgba);
}

}  // namespace pirunamo::web
