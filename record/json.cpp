/*
 * Turns JSON text into a tree of values and back, and compares two such trees. Reading goes
 * through the text once, front to back, with a stack of its own for open arrays and objects, so
 * deep nesting does not use up the call stack. Printing and comparing do recurse, down a tree
 * whose depth the reader has limited. Each object is sorted by key and rid of repeated keys when
 * it closes, and the comparison relies on that order.
 */
#include "record/json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "record/decimal.h"

namespace pirunamo::json {
namespace {

using Kind = Value::Kind;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shift binds before the or, so a lead byte is its mark plus the top bits: 0x20AC becomes E2
// 82 AC. Surrogates are not tested for here; escape() refuses lone ones and joins pairs first.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// An object's members in the order of their keys' bytes, the last of each key given kept.
void settle(Value& object) {
  std::map<std::string, std::size_t> last;  // each key's last place
  // A later place overwrites an earlier one for the same key: from b:1, a:2, b:3 the places kept
  // are 1 for a and 2 for b, which gives a:2, b:3. This needs one item for each key, as slot()
  // adds them.
  for (std::size_t k = 0; k < object.keys.size(); ++k) last[std::move(object.keys[k])] = k;
  Value settled;
  settled.kind = Kind::Object;
  for (const auto& [key, k] : last) {
    settled.keys.push_back(key);
    settled.items.push_back(std::move(object.items[k]));
  }
  object = std::move(settled);
}

// A reader serves for one read(), since i_ only moves forward. The functions for strings report
// failure by false alone, and key() and scalar() turn that into a fault.
class Reader {
 public:
  Reader(std::string_view text, int deepest) : t_(text), deepest_(deepest) {}

  Parsed read() {
    Parsed p;
    if (t_.starts_with('\xEF')) {
      if (!t_.starts_with("\xEF\xBB\xBF")) return {{}, Fault::Syntax};
      i_ = 3;
    }
    if (!values(p.value)) return {{}, fault_};
    p.fault = tooDeep_ ? Fault::TooDeep : Fault::None;
    return p;
  }

 private:
  // An array or object being read, and where its values go: nowhere once it lies too deep.
  struct Open {
    // Points into the parent's items. That vector grows only when the parent gets its next value,
    // after this one has closed and left the stack, so the pointer stays valid while it is open.
    Value* into;
    bool object;
  };

  bool fail(Fault f) {
    fault_ = f;
    return false;
  }
  void skipSpace() {
    while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) ++i_;
  }
  bool next(char c) {
    skipSpace();
    if (i_ >= t_.size() || t_[i_] != c) return false;
    ++i_;
    return true;
  }

  // Where the next value of the innermost array or object goes, or null.
  Value* slot(std::vector<Open>& open, Value& root) {
    if (open.empty()) return &root;
    Open& o = open.back();
    const bool deeper = open.size() > static_cast<size_t>(deepest_);
    // With deepest_ 1, [[]] is kept whole, as the inner array lies within one other. In [[1]] the
    // 1 lies within two, so it is dropped and noted, and reading goes on in case the text has a
    // worse fault.
    tooDeep_ = tooDeep_ || deeper;
    if (!o.into || deeper) return nullptr;
    // Key and item are added together, so the two lists stay equally long.
    if (o.object) o.into->keys.push_back(std::move(key_));
    return &o.into->items.emplace_back();
  }

  // The top value, read iteratively however deep it nests, then nothing but space.
  bool values(Value& root) {
    std::vector<Open> open;
    for (;;) {
      skipSpace();
      if (i_ >= t_.size()) return fail(Fault::Syntax);
      Value* into = slot(open, root);
      const char c = t_[i_];
      bool closed = false;
      if (c == '{' || c == '[') {
        ++i_;
        if (into) into->kind = c == '{' ? Kind::Object : Kind::Array;
        open.push_back({into, c == '{'});
        // An empty array or object ends here, the one place where a closing sign may come without
        // a value before it. After a comma a value or key is required, so [1,] fails.
        if (next(c == '{' ? '}' : ']')) {
          closed = true;
        } else if (c == '{') {
          if (!key()) return false;
          continue;
        } else {
          continue;
        }
      } else if (!scalar(into)) {
        return false;
      }
      // After a value: the next one of its array or object, or their ends.
      for (;;) {
        // One value may end several levels: after the 1 in [[1]] this loop takes both closing
        // brackets in turn, until the stack is empty or a comma calls for another value.
        if (closed) {
          if (open.back().into && open.back().object) settle(*open.back().into);
          open.pop_back();
          closed = false;
        }
        if (open.empty()) {
          skipSpace();
          return i_ == t_.size() || fail(Fault::Syntax);
        }
        if (next(',')) {
          if (open.back().object && !key()) return false;
          break;
        }
        if (!next(open.back().object ? '}' : ']')) return fail(Fault::Syntax);
        closed = true;
      }
    }
  }

  // An object's key, kept for the value that follows it.
  bool key() {
    skipSpace();
    key_.clear();
    if (i_ >= t_.size() || t_[i_] != '"' || !string(key_)) return fail(Fault::Syntax);
    return next(':') || fail(Fault::Syntax);
  }

  bool scalar(Value* into) {
    // A value too deep to keep is still read in full, into a throwaway, so its syntax and range
    // are checked like any other's.
    Value ignored;
    Value& v = into ? *into : ignored;
    const char c = t_[i_];
    if (c == '"') {
      v.kind = Kind::String;
      return string(v.text) || fail(Fault::Syntax);
    }
    if (c == '-' || isDigit(c)) return number(v);
    for (auto [word, kind, on] :
         {std::tuple{"true", Kind::Boolean, true}, std::tuple{"false", Kind::Boolean, false},
          std::tuple{"null", Kind::Null, false}})
      if (t_.substr(i_).starts_with(word)) {
        // What follows the word is not looked at here; in truex the x is refused by values(),
        // which expects a comma, a closing sign or the end.
        i_ += std::string_view(word).size();
        v.kind = kind;
        v.boolean = on;
        return true;
      }
    return fail(Fault::Syntax);
  }

  bool number(Value& v) {
    const size_t start = i_;
    const bool minus = t_[i_] == '-';
    i_ += minus;
    const auto digits = [&] {
      const size_t from = i_;
      while (i_ < t_.size() && isDigit(t_[i_])) ++i_;
      return i_ > from;
    };
    // A leading zero stands alone: 01 is read as 0, and the 1 left over is refused by values().
    if (i_ < t_.size() && t_[i_] == '0')
      ++i_;
    else if (!digits())
      return fail(Fault::Syntax);
    bool whole = true;
    if (i_ < t_.size() && t_[i_] == '.') {
      ++i_;
      whole = false;
      if (!digits()) return fail(Fault::Syntax);
    }
    if (i_ < t_.size() && (t_[i_] == 'e' || t_[i_] == 'E')) {
      ++i_;
      whole = false;
      i_ += i_ < t_.size() && (t_[i_] == '+' || t_[i_] == '-');
      if (!digits()) return fail(Fault::Syntax);
    }
    const std::string_view token = t_.substr(start, i_ - start);
    if (whole) {
      // A whole number as itself while 64 bits hold it, as a double beyond.
      uint64_t magnitude = 0;
      bool fits = true;
      for (char d : token.substr(minus)) {
        const uint64_t digit = static_cast<uint64_t>(d - '0');
        // True while magnitude * 10 + digit stays within 64 bits. After 1844674407370955161 a 5
        // still fits and a 6 does not. Once false it stays false, and the wrapped magnitude goes
        // unused.
        fits = fits && magnitude <= (UINT64_MAX - digit) / 10;
        magnitude = magnitude * 10 + digit;
      }
      if (fits && !minus) {
        v.kind = Kind::Unsigned;
        v.whole = magnitude;
        return true;
      }
      // The magnitude 2^63 has no positive int64_t to negate, so it is given as INT64_MIN
      // directly. A larger one falls through and becomes a Float.
      if (fits && magnitude <= uint64_t{1} << 63) {
        v.kind = Kind::Negative;
        v.negative = magnitude == uint64_t{1} << 63 ? INT64_MIN : -static_cast<int64_t>(magnitude);
        return true;
      }
    }
    v.kind = Kind::Float;
    // The token has a form that decimalValue accepts, so there is a value to take. A number such
    // as 1e999 comes back as infinity and is refused on the next line.
    v.number = *decimalValue(token);
    return std::isfinite(v.number) || fail(Fault::OutOfRange);
  }

  // A string from its opening quote: its escapes undone, its UTF-8 checked.
  bool string(std::string& out) {
    ++i_;
    for (;;) {
      if (i_ >= t_.size()) return false;
      const auto c = static_cast<unsigned char>(t_[i_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (!multibyte(c, out)) {
        return false;
      }
    }
  }

  bool escape(std::string& out) {
    if (i_ >= t_.size()) return false;
    const char e = t_[i_++];
    // Paired by position: the letter at k in kFrom stands for the character at k in kTo, so n
    // gives a newline. An entry added to one needs its partner in the other.
    constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
    if (const size_t k = kFrom.find(e); k != std::string_view::npos) {
      out += kTo[k];
      return true;
    }
    if (e != 'u') return false;
    std::optional<uint32_t> cp = hex4();
    if (!cp || (*cp >= 0xDC00 && *cp <= 0xDFFF)) return false;
    if (*cp >= 0xD800 && *cp <= 0xDBFF) {
      // A high surrogate must be followed by an escaped low one.
      if (!t_.substr(i_).starts_with("\\u")) return false;
      i_ += 2;
      const std::optional<uint32_t> low = hex4();
      if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
      // Each half gives ten bits: D83D and DC1F make 0x10000 + 0xF400 + 0x1F, which is 0x1F41F.
      cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
    }
    appendUtf8(out, *cp);
    return true;
  }

  std::optional<uint32_t> hex4() {
    if (t_.size() - i_ < 4) return std::nullopt;
    uint32_t cp = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = t_[i_++];
      const int d = isDigit(h)             ? h - '0'
                    : h >= 'a' && h <= 'f' ? h - 'a' + 10
                    : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                           : -1;
      if (d < 0) return std::nullopt;
      cp = cp << 4 | static_cast<uint32_t>(d);
    }
    return cp;
  }

  // A character of two to four bytes from its lead byte c, as UTF-8 allows them.
  bool multibyte(unsigned char c, std::string& out) {
    int more = 0;
    // Narrowed after four lead bytes: E0 and F0 would otherwise allow a character in more bytes
    // than it needs, ED a surrogate, and F4 a code point above 0x10FFFF. So E0 80 80 fails at its
    // second byte. The loop widens the range again for the bytes after that.
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      low = c == 0xE0 ? 0xA0 : 0x80;
      high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      low = c == 0xF0 ? 0x90 : 0x80;
      high = c == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    out += static_cast<char>(c);
    for (int k = 0; k < more; ++k, low = 0x80, high = 0xBF) {
      if (i_ >= t_.size()) return false;
      const auto b = static_cast<unsigned char>(t_[i_++]);
      if (b < low || b > high) return false;
      out += static_cast<char>(b);
    }
    return true;
  }

  std::string_view t_;
  size_t i_ = 0;
  std::string key_;
  int deepest_;
  // Kept apart from fault_, so that a syntax or range error found later takes precedence.
  bool tooDeep_ = false;
  Fault fault_ = Fault::Syntax;
};

// A double as JSON writes it: the fewest digits that read back as it, with a point or an exponent.
std::string floatText(double x) {
  std::string out = std::signbit(x) ? "-" : "";
  if (x == 0) return out + "0.0";
  const auto [digits, point] = shortestDigits(std::fabs(x), false);
  const int k = static_cast<int>(digits.size());
  // Digits 1 with point 3 give 100.0, 125 with point 1 gives 1.25, and 1 with point -3 gives
  // 0.0001. Points above 15 or below -3 take an exponent, as in 1e+15 and 1e-05.
  if (k <= point && point <= 15)
    return out + digits + std::string(static_cast<size_t>(point - k), '0') + ".0";
  if (0 < point && point <= 15)
    return out + digits.substr(0, static_cast<size_t>(point)) + "." +
           digits.substr(static_cast<size_t>(point));
  if (-4 < point && point <= 0) return out + "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  const int e = point - 1;
  const std::string exponent = std::to_string(e < 0 ? -e : e);
  return out + digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + (e < 0 ? "-" : "+") +
         (exponent.size() < 2 ? "0" : "") + exponent;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  // Paired by position like the two in escape(), but without the slash, which is written bare.
  constexpr std::string_view kFrom = "\"\\\b\f\n\r\t", kTo = "\"\\bfnrt";
  for (char c : s) {
    if (const size_t k = kFrom.find(c); k != std::string_view::npos) {
      out += '\\';
      out += kTo[k];
    } else if (static_cast<unsigned char>(c) < 0x20) {
      constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += c;
    }
  }
  return out + '"';
}

}  // namespace

Parsed parse(std::string_view text, int deepest) { return Reader(text, deepest).read(); }

bool same(const Value& a, const Value& b) {
  const auto asDouble = [](const Value& v) {
    return v.kind == Kind::Unsigned   ? static_cast<double>(v.whole)
           : v.kind == Kind::Negative ? static_cast<double>(v.negative)
                                      : v.number;
  };
  const auto numeric = [](Kind k) { return k == Kind::Unsigned || k == Kind::Negative || k == Kind::Float; };
  if (a.kind != b.kind) {
    if (!numeric(a.kind) || !numeric(b.kind)) return false;
    // A whole number becomes a double to meet a Float, so 3 equals 3.0.
    if (a.kind == Kind::Float || b.kind == Kind::Float) return asDouble(a) == asDouble(b);
    // A minus sign's whole number and one without: as 64-bit signed numbers.
    return (a.kind == Kind::Negative ? a.negative : static_cast<int64_t>(a.whole)) ==
           (b.kind == Kind::Negative ? b.negative : static_cast<int64_t>(b.whole));
  }
  switch (a.kind) {
    case Kind::Null: return true;
    case Kind::Boolean: return a.boolean == b.boolean;
    case Kind::Unsigned: return a.whole == b.whole;
    case Kind::Negative: return a.negative == b.negative;
    case Kind::Float: return a.number == b.number;
    case Kind::String: return a.text == b.text;
    case Kind::Array:
    case Kind::Object:
      // Comparing place by place is enough, since objects from parse() are sorted by key. Arrays
      // have no keys, so for them the first test passes, and std::equal, given both ends, refuses
      // lists of different length.
      return a.keys == b.keys &&
             std::equal(a.items.begin(), a.items.end(), b.items.begin(), b.items.end(), same);
  }
  return false;
}

std::string text(const Value& v) {
  switch (v.kind) {
    case Kind::Null: return "null";
    case Kind::Boolean: return v.boolean ? "true" : "false";
    case Kind::Unsigned: return std::to_string(v.whole);
    case Kind::Negative: return std::to_string(v.negative);
    case Kind::Float: return floatText(v.number);
    case Kind::String: return quoted(v.text);
    case Kind::Array:
    case Kind::Object: {
      const bool object = v.kind == Kind::Object;
      std::string out(1, object ? '{' : '[');
      for (size_t k = 0; k < v.items.size(); ++k)
        out += (k ? "," : "") + (object ? quoted(v.keys[k]) + ":" : "") + text(v.items[k]);
      return out + (object ? '}' : ']');
    }
  }
  return {};
}

}  // namespace pirunamo::json
