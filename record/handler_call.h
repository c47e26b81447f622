// The calls a front end makes into the rules, and the words a recording names them by: the one
// list of them (play/dispatch.h runs each).
#pragma once

#include <cstdint>
#include <string_view>

namespace pirunamo {

struct HandlerCall {
  enum Kind { Load, Swim, Swarm, Key, Press, Retry, Quit } kind = Load;
  int16_t code = 0;    // Key: the key code
  float x = 0, y = 0;  // Press: where, in twips
  // Press: the mouse button (1 left, 2 right, 4 middle); Key and Press: Shift, Ctrl and Alt (1, 2, 4).
  // The rules read neither, so a recording leaves them out and replays with the left button alone.
  int16_t button = 1, shift = 0;
};

// The mouse buttons as a front end names them, and the code the handlers take for each.
enum class MouseButton { Left, Middle, Right, Other };
constexpr int16_t buttonCode(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return 1;
    case MouseButton::Right: return 2;
    case MouseButton::Middle: return 4;
    case MouseButton::Other: break;
  }
  return 0;
}

// The word a recording writes for each kind, in the order of Kind.
constexpr std::string_view kHandlerWords[] = {"load", "swim", "swarm", "key", "press", "retry", "quit"};

}  // namespace pirunamo
