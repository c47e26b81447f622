// The one place that turns a call of a front end into the handler it names.
#pragma once

#include "record/handler_call.h"
#include "rules/game.h"

namespace pirunamo {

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
