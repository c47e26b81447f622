/*
 * Writes the state of the playfield as one line of JSON, appended piece by piece to one string in
 * a fixed order of members. Text passes through one escaping function that also escapes line
 * breaks, so the result stays on one line and can stand behind a comment sign in a recording.
 * Numbers held as float or double are laid out from their fewest digits, while font sizes are
 * worked out in whole units.
 */
#include "record/dump.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "record/decimal.h"

namespace pirunamo {

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += {'\\', 'u', '0', '0', "0123456789abcdef"[c >> 4], "0123456789abcdef"[c & 15]};
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

// "U+XXXX" for the first character of a UTF-8 caption.
std::string codePoint(std::string_view s) {
  if (s.empty()) return "";
  // Reads past the end as zero, so a caption cut off inside a character still gives a number
  // without an access outside the string.
  const auto b = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  unsigned cp = b(0);
  // Tested from the highest lead byte down, since 0xF0 would also pass the lower tests. The bytes
  // E3 81 82 give 0x3000 + 0x40 + 0x02, which is U+3042.
  if (cp >= 0xF0)
    cp = ((cp & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  else if (cp >= 0xE0)
    cp = ((cp & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  else if (cp >= 0xC0)
    cp = ((cp & 0x1F) << 6) | (b(1) & 0x3F);
  std::string hex;  // four hexadecimal digits at least
  for (; cp || hex.size() < 4; cp >>= 4) hex.insert(hex.begin(), "0123456789ABCDEF"[cp & 15]);
  return "U+" + hex;
}

const char* boolText(bool b) { return b ? "true" : "false"; }

std::string clockText(OleDate d) { return jsonString(formatCivil(toCivil(d))); }

}  // namespace

template <std::floating_point T>
std::string shortest(T v) {
  if (!std::isfinite(v)) return "null";
  // The fewest digits that read back as v, laid out as C++'s to_chars does: plain or with an
  // exponent, whichever is shorter, plain on a tie.
  const bool negative = std::signbit(v);
  // Zero has no significant digits, so it is answered before shortestDigits, which takes positive
  // numbers.
  if (v == 0) return negative ? "-0" : "0";
  // The value is 0.DIGITS times ten to the power point.
  const auto [digits, point] = shortestDigits(std::fabs(v), std::is_same_v<T, float>);
  const long n = static_cast<long>(digits.size());

  // Digits 5 with point -1 give 0.05, shorter than 5e-02. Digits 1 with point 5 give 10000 against
  // 1e+04, a tie that stays plain; with point 6 they give 100000 against 1e+05, and the exponent
  // wins.
  std::string plain;
  if (point <= 0)
    plain = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  else if (point >= n)
    plain = wholeDigits(std::fabs(v));  // a whole number: all its digits are exact
  else
    plain = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
  const long exponent = point - 1;
  std::string scientific = digits.substr(0, 1) + (n > 1 ? "." + digits.substr(1) : "") + "e" +
                           (exponent < 0 ? "-" : "+") + (std::labs(exponent) < 10 ? "0" : "") +
                           std::to_string(std::labs(exponent));
  return (negative ? "-" : "") + (plain.size() <= scientific.size() ? plain : scientific);
}
template std::string shortest(float);
template std::string shortest(double);

std::string pointsText(Points p) {
  // The sign is taken off first and written by itself, because a whole part of 0 could not carry
  // it.
  const int64_t mag = p.units < 0 ? -p.units : p.units;
  std::string out = (p.units < 0 ? "-" : "") + std::to_string(mag / Points::kScale);
  int64_t frac = mag % Points::kScale;
  if (frac != 0) {
    std::string digits = std::to_string(frac);
    // Puts back the zeros in front: a remainder of 625 becomes .0625, and 2500 becomes .25. The
    // count 4 - size needs a remainder of at most four digits. The loop below ends because a
    // remainder other than zero has a digit other than zero.
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    out += "." + digits;
  }
  return out;
}

std::string dumpJson(const Playfield& f, const std::vector<SeamCall>& calls, long long leftOut) {
  std::string j = "{\"direction\":" + std::to_string(f.direction) + ",\"struck\":[";
  for (size_t i = 0; i < f.struck.size(); ++i) j += (i ? "," : "") + std::to_string(f.struck[i]);
  j += "],\"starttime\":" + clockText(f.starttime) + ",\"endtime\":" + clockText(f.endtime);
  j += ",\"hscroll\":" + std::to_string(f.hscroll) + ",\"vscroll\":" + std::to_string(f.vscroll);
  const Image& her = f.imgLurro;
  j += ",\"imgLurro\":{\"Left\":" + shortest(her.Left.value()) + ",\"Top\":" + shortest(her.Top.value()) +
       ",\"Width\":" + shortest(her.Width().value()) + ",\"Height\":" + shortest(her.Height().value()) +
       ",\"Picture\":" + jsonString(her.picture().source()) + "}";
  const PictureBox& spear = f.Picture1[0];
  j += ",\"Picture1(0)\":{\"Left\":" + shortest(spear.Left.value()) +
       ",\"Top\":" + shortest(spear.Top.value()) + ",\"Visible\":" + boolText(spear.Visible) +
       ",\"Enabled\":" + boolText(spear.Enabled) + "}";
  j += ",\"Label2\":[";
  for (size_t i = 0; i < f.Label2.size(); ++i) {
    const Label& l = f.Label2[i];
    // Two character pointers cannot be added, so the separator is made a std::string first. Of the
    // caption only the first character is written.
    j += std::string(i ? "," : "") + "{\"Left\":" + shortest(l.Left.value()) +
         ",\"Top\":" + shortest(l.Top.value()) + ",\"Font.Size\":" + pointsText(l.FontSize()) +
         ",\"Visible\":" + boolText(l.Visible) + ",\"Caption\":" + jsonString(codePoint(l.Caption)) + "}";
  }
  j += "],\"lblLabel1\":{\"Caption\":" + jsonString(f.lblLabel1.Caption) +
       ",\"Visible\":" + boolText(f.lblLabel1.Visible) + "}";
  j += ",\"lblLabel2\":{\"Visible\":" + std::string(boolText(f.lblLabel2.Visible)) + "}";
  j += ",\"lblTime\":{\"Caption\":" + jsonString(f.lblTime.Caption) +
       ",\"Visible\":" + boolText(f.lblTime.Visible) + "}";
  j += ",\"cmdRetry\":{\"Visible\":" + std::string(boolText(f.cmdRetry.Visible)) + "}";
  j += ",\"cmdQuit\":{\"Visible\":" + std::string(boolText(f.cmdQuit.Visible)) + "}";
  j += ",\"Text1\":{\"Visible\":" + std::string(boolText(f.Text1.Visible)) + "}";
  j += ",\"timMove\":{\"Enabled\":" + std::string(boolText(f.timMove.Enabled)) + "}";
  j += ",\"Timer1\":{\"Enabled\":" + std::string(boolText(f.Timer1.Enabled)) + "}";
  j += ",\"calls\":[";
  bool first = true;
  for (const SeamCall& c : calls) {
    j += first ? "" : ",";
    first = false;
    switch (c.kind) {
      case SeamCall::Reseed: j += "[\"reseed\"]"; break;
      case SeamCall::Draw: j += "[\"draw\"," + shortest(c.r) + "]"; break;
      case SeamCall::Cue: j += "[\"cue\"," + jsonString(c.file) + "]"; break;
      case SeamCall::Scroll:
        j += "[\"scroll\"," + std::to_string(c.chars) + "," + std::to_string(c.lines) + "]";
        break;
    }
  }
  j += "]";
  if (leftOut > 0) j += ",\"calls_left_out\":" + std::to_string(leftOut);
  return j + "}";
}

}  // namespace pirunamo
