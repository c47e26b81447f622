#include "record/decimal.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace pirunamo {
namespace {

int bitLength(uint64_t v) {
  int n = 0;
  for (; v; v >>= 1) ++n;
  return n;
}

// A whole number of any size, in 32-bit limbs, the least significant first, with no zero limb on top.
class Big {
 public:
  explicit Big(uint64_t v = 0) {
    for (; v; v >>= 32) limbs_.push_back(static_cast<uint32_t>(v));
  }

  bool zero() const { return limbs_.empty(); }
  int bits() const {
    return limbs_.empty() ? 0 : 32 * static_cast<int>(limbs_.size() - 1) + bitLength(limbs_.back());
  }

  // this * m + a
  Big& mulAdd(uint32_t m, uint32_t a = 0) {
    uint64_t carry = a;
    for (uint32_t& l : limbs_) {
      const uint64_t t = uint64_t{l} * m + carry;
      l = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    return *this;
  }
  Big& mulPow10(int64_t n) {
    for (; n >= 9; n -= 9) mulAdd(1000000000);
    for (; n > 0; --n) mulAdd(10);
    return *this;
  }
  // The remainder of this divided by d, leaving the quotient here.
  uint32_t divide(uint32_t d) {
    uint64_t rest = 0;
    for (size_t i = limbs_.size(); i-- > 0;) {
      const uint64_t t = rest << 32 | limbs_[i];
      limbs_[i] = static_cast<uint32_t>(t / d);
      rest = t % d;
    }
    trim();
    return static_cast<uint32_t>(rest);
  }

  Big& shiftLeft(int n) {
    if (zero() || n <= 0) return *this;
    limbs_.insert(limbs_.begin(), static_cast<size_t>(n / 32), 0);
    if (const int s = n % 32) {
      uint32_t carry = 0;
      for (uint32_t& l : limbs_) {
        const uint32_t next = l >> (32 - s);
        l = l << s | carry;
        carry = next;
      }
      if (carry) limbs_.push_back(carry);
    }
    return *this;
  }
  Big& shiftRightOne() {
    for (size_t i = 0; i < limbs_.size(); ++i)
      limbs_[i] = limbs_[i] >> 1 | (i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0);
    trim();
    return *this;
  }
  // The 64 bits from bit `from` up, and whether any bit below them is set.
  uint64_t bitsFrom(int from, bool& below) const {
    uint64_t out = 0;
    below = false;
    for (int b = 0; b < from + 64 && b < bits(); ++b) {
      const bool set = limbs_[static_cast<size_t>(b / 32)] >> (b % 32) & 1;
      if (b < from)
        below = below || set;
      else
        out |= uint64_t{set} << (b - from);
    }
    return out;
  }

  Big& add(const Big& b) {
    if (limbs_.size() < b.limbs_.size()) limbs_.resize(b.limbs_.size(), 0);
    uint64_t carry = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const uint64_t t = uint64_t{limbs_[i]} + (i < b.limbs_.size() ? b.limbs_[i] : 0) + carry;
      limbs_[i] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    return *this;
  }
  // this - b, where b is at most this
  Big& subtract(const Big& b) {
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
      const int64_t t = int64_t{limbs_[i]} - (i < b.limbs_.size() ? b.limbs_[i] : 0) - borrow;
      borrow = t < 0;
      limbs_[i] = static_cast<uint32_t>(t + (borrow << 32));
    }
    trim();
    return *this;
  }

  friend int compare(const Big& a, const Big& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (size_t i = a.limbs_.size(); i-- > 0;)
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<uint32_t> limbs_;
};

// q * 2^e2, and a little more when sticky, rounded to the nearest double, ties to even.
double nearestDouble(uint64_t q, int64_t e2, bool sticky) {
  const int length = bitLength(q);
  const int64_t top = length - 1 + e2;  // the leading bit's power of two
  if (top > 1023) return std::numeric_limits<double>::infinity();
  const int64_t precision = top >= -1022 ? 53 : 53 - (-1022 - top);  // fewer bits below the normals
  if (precision < 0) return 0.0;
  const int shift = length - static_cast<int>(precision);
  if (shift <= 0) return std::ldexp(static_cast<double>(q), static_cast<int>(e2));
  uint64_t keep = shift < 64 ? q >> shift : 0;
  const uint64_t rest = q & (~uint64_t{0} >> (64 - shift)), half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (sticky || keep & 1))) ++keep;
  return std::ldexp(static_cast<double>(keep), static_cast<int>(e2 + shift));
}

// Enough significant digits to round any decimal as all its digits would: the longest exact decimal
// of a double or of a midpoint between two has 768; the digits beyond stand in as one more.
constexpr int kKeptDigits = 780;

}  // namespace

std::optional<double> decimalValue(std::string_view text) {
  size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  i += negative;
  Big n;
  int kept = 0;
  int64_t exponent = 0;
  bool any = false, dropped = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    any = true;
    if (kept == 0 && c == '0') {
      exponent -= point;
    } else if (kept < kKeptDigits) {
      n.mulAdd(10, static_cast<uint32_t>(c - '0'));
      ++kept;
      exponent -= point;
    } else {
      dropped = dropped || c != '0';
      exponent += !point;
    }
  }
  if (!any) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const bool down = i < text.size() && text[i] == '-';
    i += i < text.size() && (text[i] == '-' || text[i] == '+');
    int64_t e = 0;
    const size_t digits = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      e = std::min<int64_t>(e * 10 + (text[i] - '0'), 1'000'000'000);
    if (i == digits) return std::nullopt;
    exponent += down ? -e : e;
  }
  if (i != text.size()) return std::nullopt;

  const double sign = negative ? -1.0 : 1.0;
  if (n.zero()) return sign * 0.0;
  if (dropped) {
    n.mulAdd(10, 1);
    ++kept;
    --exponent;
  }
  // Its leading digit's power of ten is kept + exponent - 1.
  if (kept + exponent > 310) return sign * std::numeric_limits<double>::infinity();
  if (kept + exponent < -326) return sign * 0.0;
  bool below = false;
  if (kept <= 15 && exponent >= -22 && exponent <= 22) {
    // A whole number below 2^53 and a power of ten that doubles hold exactly: one rounding.
    const double whole = static_cast<double>(n.bitsFrom(0, below));
    double power = 1.0;
    for (int64_t k = 0; k < (exponent < 0 ? -exponent : exponent); ++k) power *= 10.0;
    return sign * (exponent < 0 ? whole / power : whole * power);
  }
  if (exponent >= 0) {
    n.mulPow10(exponent);
    const int from = std::max(0, n.bits() - 64);
    const uint64_t q = n.bitsFrom(from, below);
    return sign * nearestDouble(q, from, below);
  }
  // n / 10^-exponent as a 63- or 64-bit quotient q and a remainder: q * 2^-s is the value, a little more
  // when the remainder is not zero.
  Big d = Big(1).mulPow10(-exponent);
  const int s = 63 + d.bits() - n.bits();
  n.shiftLeft(s);
  d.shiftLeft(-s).shiftLeft(63);
  uint64_t q = 0;
  for (int b = 63; b >= 0; --b, d.shiftRightOne())
    if (compare(n, d) >= 0) {
      n.subtract(d);
      q |= uint64_t{1} << b;
    }
  return sign * nearestDouble(q, -s, !n.zero());
}

ShortestDigits shortestDigits(double v, bool single) {
  // v = f * 2^e, f holding the hidden bit of a normal number.
  const int mantissaBits = single ? 23 : 52, exponentBias = single ? 127 : 1023;
  uint64_t f = 0;
  int biased = 0;
  if (single) {
    const float x = static_cast<float>(v);
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    f = bits & 0x7FFFFF;
    biased = static_cast<int>(bits >> 23 & 0xFF);
  } else {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    f = bits & 0xFFFFFFFFFFFFF;
    biased = static_cast<int>(bits >> 52 & 0x7FF);
  }
  if (biased) f |= uint64_t{1} << mantissaBits;
  const int e = (biased ? biased : 1) - exponentBias - mantissaBits;
  // A number read back rounds to it from anywhere between its neighbours' midpoints, the midpoints
  // themselves when f is even; the gap below is half the gap above at a power of two.
  const bool even = f % 2 == 0, halfBelow = f == uint64_t{1} << mantissaBits && biased > 1;
  // v = r / s, its upper midpoint (r + up) / s and its lower one (r - down) / s.
  Big r(f), s(1), up(1), down(1);
  r.shiftLeft(1 + halfBelow + std::max(e, 0));
  s.shiftLeft(1 + halfBelow + std::max(-e, 0));
  up.shiftLeft(halfBelow + std::max(e, 0));
  down.shiftLeft(std::max(e, 0));
  // Scaled by a power of ten so that the upper midpoint lies below one: 10^point, point found from
  // the leading bit's power of two, and raised while it falls short.
  int point = static_cast<int>(std::ceil((bitLength(f) - 1 + e) * 0.30102999566398114 - 1e-10));
  if (point >= 0) {
    s.mulPow10(point);
  } else {
    r.mulPow10(-point);
    up.mulPow10(-point);
    down.mulPow10(-point);
  }
  const auto reachesUp = [&] {
    Big high = r;
    const int c = compare(high.add(up), s);
    return even ? c >= 0 : c > 0;
  };
  for (; reachesUp(); ++point) s.mulAdd(10);

  ShortestDigits out;
  out.point = point;
  for (;;) {
    r.mulAdd(10);
    up.mulAdd(10);
    down.mulAdd(10);
    int digit = 0;
    for (; compare(r, s) >= 0; ++digit) r.subtract(s);
    const int c = compare(r, down);
    const bool low = even ? c <= 0 : c < 0, high = reachesUp();
    if (low && high) {
      // Both this digit and the next one up read back as v: the nearer, or the even one.
      Big twice = r;
      const int side = compare(twice.shiftLeft(1), s);
      digit += side > 0 || (side == 0 && digit % 2);
    } else if (high) {
      ++digit;
    }
    out.digits += static_cast<char>('0' + digit);
    if (low || high) break;
  }
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

std::string wholeDigits(double v) {
  int e = 0;
  const double m = std::frexp(v, &e);  // v = m * 2^e, m in [0.5, 1)
  Big n = e <= 64 ? Big(static_cast<uint64_t>(v))
                  : Big(static_cast<uint64_t>(std::ldexp(m, 53))).shiftLeft(e - 53);
  std::string out;
  while (!n.zero()) {
    uint32_t chunk = n.divide(1000000000);
    for (int k = 0; k < 9 && (chunk || !n.zero()); ++k, chunk /= 10)
      out += static_cast<char>('0' + chunk % 10);
  }
  return out.empty() ? "0" : std::string(out.rbegin(), out.rend());
}

}  // namespace pirunamo
