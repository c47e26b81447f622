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
};

// The word a recording writes for each kind, in the order of Kind.
constexpr std::string_view kHandlerWords[] = {"load", "swim", "swarm", "key", "press", "retry", "quit"};

}  // namespace pirunamo
