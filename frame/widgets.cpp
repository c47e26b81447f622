#include <algorithm>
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
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(c.width, x + p.width), bottom = std::min(c.height, y + p.height);
  for (int row = top; row < bottom; ++row)
    for (int col = left; col < right; ++col) {
      const uint8_t* from = &p.rgba[(static_cast<std::size_t>(row - y) * p.width + (col - x)) * 4];
      uint8_t* to = &c.rgba[(static_cast<std::size_t>(row) * c.width + col) * 4];
      std::copy(from, from + 3, to);
      to[3] = 255;
    }
}

}  // namespace

// Bottom first, as the window creates them: cmdQuit, cmdRetry, the picture boxes, the banner, and the
// drag outline over everything.
void Frame::paintWidgets(const BannerView& banner, const WidgetStates& widgets,
                         std::span<uint8_t> rgba) const {
  const Canvas canvas{rgba, kWidth, kHeight};
  const WidgetSheets& s = kWidgetSheets;
  using B = WidgetStates::Button;
  for (auto [button, states, which] :
       {std::tuple{&field_.cmdQuit, &s.quit, B::Quit}, std::tuple{&field_.cmdRetry, &s.retry, B::Retry}})
    if (button->Visible)
      paintButton(canvas, s, *states, layout::px(button->Left), layout::px(button->Top),
                  widgets.down == which, widgets.focus == which);
  for (std::size_t k = 0; k < field_.Picture1.size(); ++k) {
    const PictureBox& box = field_.Picture1[k];
    if (box.Visible)
      paintPicture(canvas, art::pixelsOf("Picture1(" + std::to_string(k) + ")"), layout::px(box.Left),
                   layout::px(box.Top));
  }
  if (field_.Text1.Visible)
    paintBanner(canvas, s, layout::px(field_.Text1.Left), layout::px(field_.Text1.Top), banner.across(),
                banner.down());
  if (widgets.outline)
    invertOutline(canvas, s, widgets.outline->x, widgets.outline->y, widgets.outline->width,
                  widgets.outline->height);
}

}  // namespace pirunamo::frame
