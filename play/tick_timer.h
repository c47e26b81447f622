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
    if (model.Enabled && !running_) due_ = nowMs + model.Interval;
    running_ = model.Enabled;
    interval_ = model.Interval > 0 ? model.Interval : 1;
  }
  // Whether a tick is due at nowMs; if so it is taken, and the next falls due one interval on.
  bool take(double nowMs) {
    if (!running_ || nowMs < due_) return false;
    due_ += interval_;
    if (due_ <= nowMs) due_ = nowMs + interval_;
    return true;
  }
  // When the next tick falls due, for a front end that sleeps until then; infinity when stopped.
  double dueMs() const { return running_ ? due_ : std::numeric_limits<double>::infinity(); }

 private:
  bool running_ = false;
  int interval_ = 1;
  double due_ = 0;
};

}  // namespace pirunamo
