#include "web/frame/frame.h"

#include <algorithm>

namespace pirunamo::web {

void BannerView::scroll(int32_t chars, int32_t lines) {
  across_ = std::max(0, across_ + chars);
  down_ = std::max(0, down_ + lines);
}

Frame::Frame(const Playfield& field, const Label& credit) : field_(field), stack_(layout::stackOf(field, credit)) {}

void Frame::paint(const BannerView&, const WidgetStates&, std::span<uint8_t> rgba) const {
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
    rgba[i] = layout::kWindowColour.r;
    rgba[i + 1] = layout::kWindowColour.g;
    rgba[i + 2] = layout::kWindowColour.b;
    rgba[i + 3] = 255;
  }
}

}  // namespace pirunamo::web
