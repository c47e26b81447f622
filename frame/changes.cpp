// Painting only what changed: where anything that shows moved, appeared, went or looks otherwise,
// both where it was and where it is are painted afresh, from the surface up.
#include <algorithm>
#include <cstring>

#include "frame/frame.h"

namespace pirunamo::frame {
namespace {

using layout::PixelRect;

PixelRect insideClient(const PixelRect& r) {
  const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  const int x1 = std::min(r.x + r.width, Frame::kWidth), y1 = std::min(r.y + r.height, Frame::kHeight);
  return x0 < x1 && y0 < y1 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

bool touches(const PixelRect& a, const PixelRect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

PixelRect bounds(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x + a.width, b.x + b.width) - x0, std::max(a.y + a.height, b.y + b.height) - y0};
}

// Adds r to rects, merging it with every rectangle it overlaps or touches, so that none overlap.
void add(std::vector<PixelRect>& rects, PixelRect r) {
  r = insideClient(r);
  if (r.width == 0) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it)
      if (touches(*it, r)) {
        r = bounds(*it, r);
        rects.erase(it);
        merged = true;
        break;
      }
  }
  rects.push_back(r);
}

}  // namespace

std::vector<PixelRect> Frame::paintChanges(const BannerView& banner, const WidgetStates& widgets,
                                           std::span<uint8_t> rgba) {
  std::vector<Shown> now;
  now.reserve(painted_.size());
  drawnShown(now);
  widgetsShown(banner, widgets, now);
  std::vector<PixelRect> rects;
  if (now.size() != painted_.size()) {
    rects.push_back({0, 0, kWidth, kHeight});
  } else {
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != painted_[i]) {
        add(rects, painted_[i].at);
        add(rects, now[i].at);
      }
  }
  painted_ = std::move(now);
  if (rects.empty()) return rects;
  if (rects.size() == 1 && rects[0].width == kWidth && rects[0].height == kHeight) {
    paint(banner, widgets, rgba);
    return rects;
  }
  // Each rectangle is painted whole into the scratch, where the things that reach past it spill
  // harmlessly, and only its own pixels are copied out.
  scratch_.resize(kBytes);
  for (const PixelRect& r : rects) {
    paintDrawn(scratch_, r);
    paintWidgets(banner, widgets, scratch_, r);
    for (int y = r.y; y < r.y + r.height; ++y) {
      const std::size_t at = (static_cast<std::size_t>(y) * kWidth + r.x) * 4;
      std::memcpy(&rgba[at], &scratch_[at], static_cast<std::size_t>(r.width) * 4);
    }
  }
  return rects;
}

}  // namespace pirunamo::frame
