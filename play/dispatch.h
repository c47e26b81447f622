// The one place that turns a call of a front end into the handler it names.
#pragma once

#include "record/handler_call.h"
#include "rules/game.h"

namespace pirunamo {

// Runs the handler a call names, with the button and Shift state it carries.
inline void dispatch(Game& game, const HandlerCall& call) {
  switch (call.kind) {
    case HandlerCall::Load: game.Form_Load(); break;
    case HandlerCall::Swim: game.timMove_Timer(); break;
    case HandlerCall::Swarm: game.Timer1_Timer(); break;
    case HandlerCall::Key: game.Form_Keyup(call.code, call.shift); break;
    case HandlerCall::Press: game.Form_Mousedown(call.button, call.shift, call.x, call.y); break;
    case HandlerCall::Retry: game.cmdRetry_Click(); break;
    case HandlerCall::Quit: game.cmdQuit_Click(); break;
  }
}

}  // namespace pirunamo
