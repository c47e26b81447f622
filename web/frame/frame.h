// The client area as the window shows it, painted into RGBA pixels with no toolkit: the surface,
// the drawn objects in their stacking order, then the window's own widgets (buttons, picture boxes,
// banner, a drag outline), from the pictures and from sheets the window's toolkit baked.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "layout/looks.h"
#include "layout/stacking.h"
#include "rules/playfield.h"
#include "rules/seams.h"

namespace pirunamo::web {

// The banner's view as the window's text box keeps it: scrolled sideways by whole characters and
// down by whole lines, held inside the range its scroll bars allow.
class BannerView final : public BannerScroll {
 public:
  void scroll(int32_t chars, int32_t lines) override;
  int across() const { return across_; }  // pixels scrolled sideways
  int down() const { return down_; }      // lines scrolled down

 private:
  int across_ = 0, down_ = 0;
};

// What the window's widgets show beyond the model: a button held down by the pointer, the button
// that has the keyboard focus, and the outline of a dragged spear.
struct WidgetStates {
  enum class Button { None, Retry, Quit };
  Button down = Button::None;
  Button focus = Button::None;
  std::optional<layout::PixelRect> outline;  // logical pixels
};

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

}  // namespace pirunamo::web
