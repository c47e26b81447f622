/*
 * Works out where the window's widgets lie, then either describes them or paints them. Both
 * methods take their rectangles from the same helper, so the description and the painting agree on
 * place and size. Painting runs from the bottom widget to the top one, and the outline comes last
 * because it inverts what the others left in the canvas.
 */
#include <algorithm>
#include <array>
#include <string>
#include <tuple>

#include "art/pixels.h"
#include "frame/frame.h"
#include "frame/widget_paint.h"
#include "frame/widget_sheet.h"

namespace pirunamo::frame {
namespace {

// A picture box shows exactly its picture.
void paintPicture(Canvas c, const art::Pixels& p, int x, int y) {
  // Clips to the canvas first, so the loops need no bounds tests. For x = -3 the columns start at
  // 0 and read the picture from its column 3.
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(c.width, x + p.width), bottom = std::min(c.height, y + p.height);
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < right; ++col) {
      const uint8_t* from = &p.rgba[(static_cast<std::size_t>(row - y) * p.width + (col - x)) * 4];
      uint8_t* to = &c.rgba[(static_cast<std::size_t>(row) * c.width + col) * 4];
      // The picture's own alpha is ignored: its pixels replace what was there, fully opaque.
      std::copy(from, from + 3, to);
      to[3] = 255;
    }
}

// The names are built once and handed out by reference. k must be below 5.
const std::string& boxName(std::size_t k) {
  static const std::array<std::string, 5> names = {"Picture1(0)", "Picture1(1)", "Picture1(2)", "Picture1(3)",
                                                   "Picture1(4)"};
  return names[k];
}

// Where each widget paints, bottom first, as the window creates them: cmdQuit, cmdRetry, the picture
// boxes, the banner, and the drag outline over everything; an empty rectangle for one that is hidden.
struct Placed {
  layout::PixelRect quit, retry;
  std::array<layout::PixelRect, 5> boxes;
  layout::PixelRect banner, outline;
};

// Positions come from the playfield in twips, but sizes come from the sheets and pictures in
// pixels, so a rectangle covers just what will be drawn.
Placed placed(const Playfield& field, const WidgetStates& widgets, const WidgetSheets& s) {
  Placed p;
  const auto at = [](const auto& widget, int width, int height) {
    return widget.Visible ? layout::PixelRect{layout::px(widget.Left), layout::px(widget.Top), width, height}
                          : layout::PixelRect{};
  };
  p.quit = at(field.cmdQuit, s.quit[0].width, s.quit[0].height);
  p.retry = at(field.cmdRetry, s.retry[0].width, s.retry[0].height);
  for (std::size_t k = 0; k < p.boxes.size(); ++k) {
    const art::Pixels picture = art::pixelsOf(boxName(k));
    p.boxes[k] = at(field.Picture1[k], picture.width, picture.height);
  }
  p.banner = at(field.Text1, s.bannerFrame.width, s.bannerFrame.height);
  // With no drag under way the outline keeps its empty rectangle.
  if (widgets.outline) p.outline = *widgets.outline;
  return p;
}

}  // namespace

// Appends nine entries to out without clearing it, in painting order: two buttons, five boxes, the
// banner and the outline. Hidden widgets still get an entry, so an entry's position tells which
// widget it is.
void Frame::widgetsShown(const BannerView& banner, const WidgetStates& widgets,
                         std::vector<Shown>& out) const {
  const Placed p = placed(field_, widgets, widgetSheets());
  using B = WidgetStates::Button;
  // Gives "", "d", "f" or "df", a separate text for each way the button can look.
  const auto state = [&](B which) {
    return std::string(widgets.down == which ? "d" : "") + (widgets.focus == which ? "f" : "");
  };
  out.push_back({p.quit, state(B::Quit)});
  out.push_back({p.retry, state(B::Retry)});
  for (const layout::PixelRect& box : p.boxes) out.push_back({box, {}});
  // The space keeps scrolls apart that would otherwise read alike, such as 1 and 23 against 12 and
  // 3.
  out.push_back({p.banner, std::to_string(banner.across()) + ' ' + std::to_string(banner.down())});
  out.push_back({p.outline, {}});
}

// clip chooses which widgets are painted but doesn't cut them: one that meets it is painted whole,
// limited by the canvas alone.
void Frame::paintWidgets(const BannerView& banner, const WidgetStates& widgets, std::span<uint8_t> rgba,
                         const layout::PixelRect& clip) const {
  const Canvas canvas{rgba, kWidth, kHeight};
  const WidgetSheets& s = widgetSheets();
  const Placed p = placed(field_, widgets, s);
  using B = WidgetStates::Button;
  // Quit is painted before Retry, so Retry ends up on top where they overlap.
  for (auto [button, at, states, which] : {std::tuple{&field_.cmdQuit, p.quit, &s.quit, B::Quit},
                                           std::tuple{&field_.cmdRetry, p.retry, &s.retry, B::Retry}})
    if (meets(at, clip))
      paintButton(canvas, s, *states, at.x, at.y, widgets.down == which, widgets.focus == which);
  for (std::size_t k = 0; k < p.boxes.size(); ++k)
    if (meets(p.boxes[k], clip)) paintPicture(canvas, art::pixelsOf(boxName(k)), p.boxes[k].x, p.boxes[k].y);
  if (meets(p.banner, clip)) paintBanner(canvas, s, p.banner.x, p.banner.y, banner.across(), banner.down());
  if (meets(p.outline, clip))
    invertOutline(canvas, s, p.outline.x, p.outline.y, p.outline.width, p.outline.height);
}

}  // namespace pirunamo::frame
