#include "numbers.h"

namespace pirunamo {

bool Points::fromDouble(double points, Points& out) {
  const double scaled = points * kScale;
  // Keep four times the value inside 64 bits, so realizing it cannot overflow.
  if (!std::isfinite(scaled) || std::fabs(scaled) > 1e17) return false;
  out.units = static_cast<int64_t>(std::nearbyint(scaled));
  return true;
}

}  // namespace pirunamo
