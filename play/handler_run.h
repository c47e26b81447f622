// The order in which a session runs a handler: the handler through dispatch(), with the log told
// before and after, then whoever watches is told to show what the model says. Nothing a handler
// throws goes further: the game stops, once, and runs nothing more; or, while a replay runs the
// handlers itself, the replay gets it back.
#pragma once

#include <exception>

#include "play/dispatch.h"
#include "record/handler_log.h"

namespace pirunamo {

class HandlerRun {
 public:
  // Who is told what each handler came to.
  struct Watcher {
    virtual ~Watcher() = default;
    virtual void ran() = 0;                               // the model may have changed: show it
    virtual void stopped(const std::exception& why) = 0;  // the game has stopped on a fault
  };

  // field: the model the log is shown after each handler.
  HandlerRun(Watcher& watcher, const Playfield& field, HandlerLog* log)
      : watcher_(watcher), field_(field), log_(log) {}

  // Runs the handler a call names, through dispatch().
  void operator()(Game& game, const HandlerCall& call) {
    if (failed_) return;
    try {
      if (log_) log_->begin();
      dispatch(game, call);
      if (log_) log_->ran(call, field_);
    } catch (const std::exception& e) {
      if (giveBack_) throw;
      failed_ = true;
      return watcher_.stopped(e);
    }
    watcher_.ran();
  }

  // While set, what a handler throws goes back to whoever ran it.
  void giveFaultsBack(bool on) { giveBack_ = on; }
  bool failed() const { return failed_; }

 private:
  Watcher& watcher_;
  const Playfield& field_;
  HandlerLog* log_;
  bool giveBack_ = false, failed_ = false;
};

}  // namespace pirunamo
