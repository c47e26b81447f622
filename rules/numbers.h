// Number semantics the rules rely on: single-precision stores, Int, CInt, font points.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <optional>

namespace pirunamo {

// Places and sizes are held in twips: 15 to a pixel at 96 dpi.
constexpr double kTwipsPerPixel = 15.0;

// Nearest single-precision value (IEEE: past the float range it becomes infinity).
constexpr float toSingle(double v) { return static_cast<float>(v); }

// A place or size in twips: computed in double, stored as the nearest single.
class Single {
 public:
  constexpr Single() = default;
  constexpr Single(double v) : v_(toSingle(v)) {}  // NOLINT: stores behave like assignment
  constexpr operator double() const { return v_; }
  constexpr float value() const { return v_; }

 private:
  float v_ = 0.0f;
};

// Int(x): the floor of x.
inline double Int(double x) { return std::floor(x); }

// CInt(x): nearest whole number, a half going to the even one.
inline double CInt(double x) { return std::nearbyint(x); }  // default FE_TONEAREST is half-even

// Integer division rounding to nearest, halves to even; den > 0.
constexpr int64_t divRoundHalfEven(int64_t num, int64_t den) {
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {
    r += den;
    --q;
  }
  if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
  return q;
}

// A font size in points as a fixed-point count of ten-thousandths of a point.
struct Points {
  static constexpr int64_t kScale = 10000;
  // One pixel at 96 dpi is 0.75 pt: the step in which a realized font size moves.
  static constexpr int64_t kUnitsPerPixel = 7500;
  int64_t units = 0;

  static constexpr Points whole(int64_t points) { return Points{points * kScale}; }
  // The nearest representable value (four decimals, halves to even); nothing when out of range.
  static std::optional<Points> fromDouble(double points);
  constexpr double value() const { return static_cast<double>(units) / kScale; }
  constexpr Points operator+(Points o) const { return Points{units + o.units}; }
  friend constexpr auto operator<=>(Points, Points) = default;
};

// CInt of a font size: whole points, halves to even (28.5 gives 28).
constexpr int64_t CInt(Points p) { return divRoundHalfEven(p.units, Points::kScale); }

// A label's font: a size that is set is realized as the nearest whole pixel at 96 dpi.
class Font {
 public:
  constexpr Font() = default;
  explicit constexpr Font(Points design) { setSize(design); }
  constexpr Points Size() const { return Points{pixels_ * Points::kUnitsPerPixel}; }
  // The nearest whole pixel, at 4 pixels to 3 points.
  constexpr void setSize(Points p) { pixels_ = divRoundHalfEven(4 * p.units, 3 * Points::kScale); }
  constexpr int64_t pixelHeight() const { return pixels_; }

 private:
  int64_t pixels_ = 0;
};

}  // namespace pirunamo
