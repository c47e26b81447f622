// The client area as the window shows it, painted into RGBA pixels with no toolkit: the surface,
// the drawn objects in their stacking order, then the window's own widgets (buttons, picture boxes,
// banner, a drag outline), from the pictures and from sheets the window's toolkit baked.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "layout/looks.h"
#include "layout/stacking.h"
#include "layout/widget_states.h"
#include "rules/playfield.h"
#include "rules/seams.h"

namespace pirunamo::frame {

// The banner's view as the window's text box keeps it: its two scroll bars' values. A scroll moves
// the sideways one by a character's width a character, the other by a line a line, and each value
// stops at its bar's ends: so from the far end the view steps back by whole characters from there.
class BannerView final : public BannerScroll {
 public:
  void scroll(int32_t chars, int32_t lines) override;
  int across() const { return across_; }  // pixels scrolled sideways, 0 up to the bar's maximum
  int down() const { return down_; }      // lines scrolled down: the top line's number

 private:
  int across_ = 0, down_ = 0;
};

using layout::WidgetStates;

class Frame {
 public:
  static constexpr int kWidth = layout::kClientWidth;
  static constexpr int kHeight = layout::kClientHeight;
  static constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

  // field and credit must outlive the frame; the stack points into them.
  Frame(const Playfield& field, const Label& credit);
  // Paints the whole client area into rgba: kBytes, R G B A, rows top to bottom, alpha 255.
  void paint(const BannerView& banner, const WidgetStates& widgets, std::span<uint8_t> rgba) const;
  // Every drawn object, topmost first.
  const std::vector<layout::DrawnObject>& stack() const { return stack_; }

 private:
  // The surface and the drawn objects, bottom first (drawn.cpp).
  void paintDrawn(std::span<uint8_t> rgba) const;
  // The window's widgets over them: picture boxes, banner, buttons, a drag outline (widgets.cpp).
  void paintWidgets(const BannerView& banner, const WidgetStates& widgets, std::span<uint8_t> rgba) const;

  const Playfield& field_;
  std::vector<layout::DrawnObject> stack_;
};

}  // namespace pirunamo::frame
