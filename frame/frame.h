// The client area as the window shows it, painted into RGBA pixels with no toolkit: the surface,
// the drawn objects in their stacking order, then the window's own widgets (buttons, picture boxes,
// banner, a drag outline), from the pictures and from sheets the window's toolkit baked.
#pragma once

#include <cstdint>
#include <span>
#include <string>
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
  // Paints into rgba, which must hold what this frame's last call here painted, only where what
  // shows changed since; the first call paints it all. Gives back the rectangles it painted, inside
  // the client area and not overlapping, for a front end to send on: none when nothing changed.
  std::vector<layout::PixelRect> paintChanges(const BannerView& banner, const WidgetStates& widgets,
                                              std::span<uint8_t> rgba);
  // Every drawn object, topmost first.
  const std::vector<layout::DrawnObject>& stack() const { return stack_; }

 private:
  // One thing that shows, for telling what changed: where it paints, and what it paints there.
  struct Shown {
    layout::PixelRect at;  // empty when it is hidden
    std::string what;
    friend bool operator==(const Shown&, const Shown&) = default;
  };
  // Everything that shows, bottom first, in the same order every time: the drawn objects
  // (drawn.cpp), then the widgets (widgets.cpp).
  void drawnShown(std::vector<Shown>& out) const;
  void widgetsShown(const BannerView& banner, const WidgetStates& widgets, std::vector<Shown>& out) const;
  static bool meets(const layout::PixelRect& a, const layout::PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  }

  // The surface and the drawn objects, bottom first (drawn.cpp). Only what meets clip is painted:
  // the surface inside it, and each object that meets it whole.
  void paintDrawn(std::span<uint8_t> rgba, const layout::PixelRect& clip) const;
  // The window's widgets over them: picture boxes, banner, buttons, a drag outline (widgets.cpp);
  // each that meets clip, whole.
  void paintWidgets(const BannerView& banner, const WidgetStates& widgets, std::span<uint8_t> rgba,
                    const layout::PixelRect& clip) const;

  const Playfield& field_;
  std::vector<layout::DrawnObject> stack_;
  std::vector<Shown> painted_;    // what showed at the last paintChanges
  std::vector<uint8_t> scratch_;  // where a changed rectangle is painted before it is copied out
};

}  // namespace pirunamo::frame
