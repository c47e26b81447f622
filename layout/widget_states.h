// What the window's widgets show beyond the model, as a session keeps them for a front end that
// draws its own widgets: a button held down (by the pointer, or by Space on the focused one), the
// button with the keyboard focus (drawn as the default, with a dark frame and a dotted focus
// rectangle), and the outline of a dragged spear.
#pragma once

#include <optional>

#include "layout/looks.h"

namespace pirunamo::layout {

struct WidgetStates {
  enum class Button { None, Retry, Quit };
  Button down = Button::None;
  Button focus = Button::None;
  // The dragged box's rectangle, in logical pixels of the client area, as the window's outline
  // widget is given it: the spear's box moved by the pointer's travel since the press.
  std::optional<PixelRect> outline;
};

}  // namespace pirunamo::layout
