// A banner with nothing to show, for tests that play a game with no window.
#pragma once

#include "rules/seams.h"

namespace pirunamo {

class NoBanner final : public BannerScroll {
 public:
  void scroll(int32_t, int32_t) override {}
};

}  // namespace pirunamo
