// The calls a front end makes into the rules, as a recording names them, and the one place that
// turns a call into its handler.
#pragma once

#include <cstdint>
#include <string_view>

#include "rules/game.h"

namespace pirunamo {

struct HandlerCall {
  enum Kind { Load, Swim, Swarm, Key, Press, Retry, Quit } kind = Load;
  int16_t code = 0;    // Key: the key code
  float x = 0, y = 0;  // Press: where, in twips
};

// The word a recording writes for each kind, in the order of Kind.
constexpr std::string_view kHandlerWords[] = {"load", "swim", "swarm", "key", "press", "retry", "quit"};

// Runs the handler a call names: a key with no Shift, a press with the left button.
inline void dispatch(Game& game, const HandlerCall& call) {
  switch (call.kind) {
    case HandlerCall::Load: game.Form_Load(); break;
    case HandlerCall::Swim: game.timMove_Timer(); break;
    case HandlerCall::Swarm: game.Timer1_Timer(); break;
    case HandlerCall::Key: game.Form_Keyup(call.code, 0); break;
    case HandlerCall::Press: game.Form_Mousedown(1, 0, call.x, call.y); break;
    case HandlerCall::Retry: game.cmdRetry_Click(); break;
    case HandlerCall::Quit: game.cmdQuit_Click(); break;
  }
}

}  // namespace pirunamo
