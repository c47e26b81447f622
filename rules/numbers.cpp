#include "rules/numbers.h"

namespace pirunamo {

std::optional<Points> Points::fromDouble(double points) {
  const double scaled = points * kScale;
  // Keep four times the value inside 64 bits, so realizing it cannot overflow.
  if (!std::isfinite(scaled) || std::fabs(scaled) > 1e17) return std::nullopt;
  return Points{static_cast<int64_t>(std::nearbyint(scaled))};
}

}  // namespace pirunamo
