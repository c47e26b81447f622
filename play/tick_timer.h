// A timer of the game (timMove, Timer1) as every front end keeps it: its first tick falls due one
// interval after it is enabled; a tick that comes late runs once, and when the next one is already
// past too, it falls due one interval after now, so a stall brings one late tick, never a burst.
#pragma once

#include <limits>

#include "rules/playfield.h"

namespace pirunamo {

class TickTimer {
 public:
  // Follows the model's Enabled and Interval; enabling starts a period at nowMs.
  void follow(const Timer& model, double nowMs) {
    follow(model);
    if (starting_) start(nowMs);
  }
  // The same where the time is not known (between ticks): a period that starts here begins at the
  // next take(), which a front end calls at once, since dueMs() is then in the past.
  void follow(const Timer& model) {
    if (model.Enabled && !running_) starting_ = true;
    if (!model.Enabled) starting_ = false;
    running_ = model.Enabled;
    interval_ = model.Interval > 0 ? model.Interval : 1;
  }
  // Whether a tick is due at nowMs; if so it is taken, and the next falls due one interval on.
  bool take(double nowMs) {
    if (starting_) start(nowMs);
    if (!running_ || nowMs < due_) return false;
    due_ += interval_;
    if (due_ <= nowMs) due_ = nowMs + interval_;
    return true;
  }
  // When the next tick falls due, for a front end that sleeps until then; infinity when stopped.
  double dueMs() const {
    if (!running_) return std::numeric_limits<double>::infinity();
    return starting_ ? -std::numeric_limits<double>::infinity() : due_;
  }

 private:
  void start(double nowMs) {
    due_ = nowMs + interval_;
    starting_ = false;
  }

  bool running_ = false, starting_ = false;
  int interval_ = 1;
  double due_ = 0;
};

}  // namespace pirunamo
