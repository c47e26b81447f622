// The pointer as a session routes it: the buttons held down and let go, the spear's drag outline,
// and presses on the window itself.
#include <cmath>

#include "session/session.h"

namespace pirunamo {
namespace {

using Button = layout::WidgetStates::Button;

// Half-open on both axes: with x 10 and width 5, 10 is inside and 15 is outside, so two rectangles
// that touch never both claim a point.
bool holds(const layout::PixelRect& r, double x, double y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

template <class Object>
layout::PixelRect rectOf(const Object& o) {
  return layout::pxRect(o.Left, o.Top, o.Width, o.Height);
}

}  // namespace

// Anything but Retry gets Quit's rectangle, None included, so callers must rule None out first, as
// moveNow does.
layout::PixelRect Session::buttonRect(Button b) const {
  return b == Button::Retry ? rectOf(field_.cmdRetry) : rectOf(field_.cmdQuit);
}

Changes Session::pointerDown(double x, double y, MouseButton button, int16_t shift) {
  return call([&] {
    if (replay_ || ended()) return;
    const layout::TwipPoint at = layout::pressPoint(x, y);
    const layout::PressTaker taker = layout::pressAt(field_, stack_, at.x, at.y);
    switch (taker.taker) {
      case layout::Taker::Retry:
      case layout::Taker::Quit:
        if (button != MouseButton::Left) return;  // a button takes only the left one
        held_ = taker.taker == layout::Taker::Retry ? Button::Retry : Button::Quit;
        // held_ keeps the button for the whole press, while down comes and goes as the pointer
        // leaves it and returns.
        widgets_.down = widgets_.focus = held_;
        changes_.shown = true;
        return;
      case layout::Taker::PictureBox:
        if (taker.box != 0 || dragged_) return;  // only the spear's box has a drag
        // The optional doubles as the flag that a drag is on; moveNow measures from the press
        // point saved beside it.
        dragged_ = rectOf(field_.Picture1[0]);
        dragX_ = x;
        dragY_ = y;
        widgets_.outline = *dragged_;
        changes_.shown = true;
        return;
      case layout::Taker::Drawn: return;
      case layout::Taker::Form: break;
    }
    HandlerCall press{HandlerCall::Press, 0, at.x, at.y};
    press.button = buttonCode(button);
    press.shift = shift;
    runForPlayer(press);
  });
}

Changes Session::pointerMove(double x, double y) {
  return call([&] { moveNow(x, y); });
}

void Session::moveNow(double x, double y) {
  if (held_ != Button::None) {
    const Button down = holds(buttonRect(held_), x, y) ? held_ : Button::None;
    if (down != widgets_.down) {
      widgets_.down = down;
      changes_.shown = true;
    }
  }
  if (dragged_) {
    // Counted from the box's present place and the whole distance since the press, not from the
    // last outline, so rounding never adds up: a press at 100 and a pointer at 103.6 shift it by
    // 4.
    layout::PixelRect r = rectOf(field_.Picture1[0]);
    r.x += static_cast<int>(std::lround(x - dragX_));
    r.y += static_cast<int>(std::lround(y - dragY_));
    const layout::PixelRect& o = *widgets_.outline;
    if (r.x != o.x || r.y != o.y || r.width != o.width || r.height != o.height) {
      widgets_.outline = r;
      changes_.shown = true;
    }
  }
}

Changes Session::pointerUp(double x, double y, MouseButton button) {
  return call([&] {
    // Brings down up to date for the release point, which decides below whether this is a click.
    moveNow(x, y);
    // Any button's release ends the drag, and only the outline goes: the model's box stays where
    // it was.
    if (dragged_) {
      dragged_.reset();
      widgets_.outline.reset();
      changes_.shown = true;
    }
    if (button != MouseButton::Left || held_ == Button::None) return;
    // Read before the reset. It is None when the pointer was let go off the button, and clickNow
    // then does nothing.
    const Button clicked = widgets_.down;
    held_ = widgets_.down = Button::None;
    changes_.shown = true;
    clickNow(clicked);
  });
}

}  // namespace pirunamo
