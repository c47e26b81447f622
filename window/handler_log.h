// What a recording needs from the window: each handler it runs, in order, with the seams it runs
// them through.
#pragma once

#include "rules/playfield.h"
#include "rules/seams.h"
#include "record/handler_call.h"

namespace pirunamo::window {

class HandlerLog {
 public:
  virtual ~HandlerLog() = default;
  // The banner's scroll seam as the rules should see it: the real one, or one that notes its calls.
  virtual BannerScroll& banner(BannerScroll& real) = 0;
  virtual void begin() = 0;  // a handler is about to run
  virtual void ran(const HandlerCall& call, const Playfield& field) = 0;
};

}  // namespace pirunamo::window
