/*
 * Moves the banner's view within its scroll range, and paints a frame in two passes over the same
 * pixels: the drawn objects first, then the widgets on top.
 */
#include "frame/frame.h"

#include <algorithm>

#include "frame/widget_sheet.h"

namespace pirunamo::frame {

void BannerView::scroll(int32_t chars, int32_t lines) {
  const WidgetSheets& s = widgetSheets();
  // The sum is taken in 64 bits, so a large count stops at the range's end instead of overflowing.
  across_ = static_cast<int>(std::clamp<int64_t>(across_ + int64_t{chars} * s.charWidth, 0, s.acrossMax));
  down_ = static_cast<int>(std::clamp<int64_t>(down_ + int64_t{lines}, 0, s.downMax));
}

Frame::Frame(const Playfield& field, const Label& credit)
    : field_(field), stack_(layout::stackOf(field, credit)) {}

void Frame::paint(const BannerView& banner, const WidgetStates& widgets, std::span<uint8_t> rgba) const {
  const layout::PixelRect whole{0, 0, kWidth, kHeight};
  paintDrawn(rgba, whole);
  paintWidgets(banner, widgets, rgba, whole);
}

}  // namespace pirunamo::frame
