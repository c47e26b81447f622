// The order in which every front end runs a handler: a key release it holds back (to tell it from
// auto-repeat) first, then the handler, with the log told before and after, then the front end shows
// what the model says. Nothing a handler throws goes further: the game stops, once, and runs nothing
// more; or, while a replay runs the handlers itself, the replay gets it back.
#pragma once

#include <exception>

#include "play/dispatch.h"
#include "play/handler_log.h"

namespace pirunamo {

class HandlerRun {
 public:
  struct Front {
    virtual ~Front() = default;
    virtual void takePendingKey() = 0;
    virtual void refresh() = 0;
    virtual void stopped(const std::exception& why) = 0;  // the game has stopped on a fault
  };

  // field: the model the log is shown after each handler.
  HandlerRun(Front& front, const Playfield& field, HandlerLog* log) : front_(front), field_(field), log_(log) {}

  // Runs the handler a call names through dispatch().
  void operator()(Game& game, const HandlerCall& call) {
    (*this)(call, [&] { dispatch(game, call); });
  }
  // Runs handler as the call it is logged as (a key with its Shift state, a press with its button).
  template <class Handler>
  void operator()(const HandlerCall& call, Handler handler) {
    if (failed_) return;
    front_.takePendingKey();
    try {
      if (log_) log_->begin();
      handler();
      if (log_) log_->ran(call, field_);
    } catch (const std::exception& e) {
      if (giveBack_) throw;
      failed_ = true;
      return front_.stopped(e);
    }
    front_.refresh();
  }

  // While set, what a handler throws goes back to whoever ran it.
  void giveFaultsBack(bool on) { giveBack_ = on; }
  bool failed() const { return failed_; }

 private:
  Front& front_;
  const Playfield& field_;
  HandlerLog* log_;
  bool giveBack_ = false, failed_ = false;
};

}  // namespace pirunamo
