// What a recording or a replay needs from a front end: each handler it runs, in order, with the
// seams it runs them through.
#pragma once

#include "record/handler_call.h"
#include "rules/playfield.h"
#include "rules/seams.h"

namespace pirunamo {

class HandlerLog {
 public:
  virtual ~HandlerLog() = default;
  // The banner's scroll seam as the rules should see it: the real one, or one that notes its calls.
  virtual BannerScroll& banner(BannerScroll& real) = 0;
  virtual void begin() = 0;  // a handler is about to run
  virtual void ran(const HandlerCall& call, const Playfield& field) = 0;
};

}  // namespace pirunamo
