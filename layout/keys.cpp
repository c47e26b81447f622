/*
 * Turns a key's name into its numeric code. Letters, digits and function keys are computed from
 * the name; the rest are looked up in two small tables, the keypad one first because its answer
 * depends on Num Lock. A name that fits none of these gives 0.
 */
#include "layout/keys.h"

#include <charconv>

namespace pirunamo::layout {
namespace {

struct Named {
  std::string_view code;
  int16_t key;
};

// Left and right keys share one code, as do the two Enter keys, so a caller can't tell them apart
// by the result.
constexpr Named kKeys[] = {
    {"ArrowLeft", 37},     {"ArrowUp", 38},
    {"ArrowRight", 39},    {"ArrowDown", 40},
    {"Backspace", 8},      {"Tab", 9},
    {"NumpadClear", 12},   {"Enter", 13},
    {"NumpadEnter", 13},   {"ShiftLeft", 16},
    {"ShiftRight", 16},    {"ControlLeft", 17},
    {"ControlRight", 17},  {"AltLeft", 18},
    {"AltRight", 18},      {"Pause", 19},
    {"CapsLock", 20},      {"Escape", 27},
    {"Space", 32},         {"PageUp", 33},
    {"PageDown", 34},      {"End", 35},
    {"Home", 36},          {"PrintScreen", 44},
    {"Insert", 45},        {"Delete", 46},
    {"MetaLeft", 91},      {"MetaRight", 91},
    {"ContextMenu", 93},   {"NumpadMultiply", 106},
    {"NumpadAdd", 107},    {"NumpadSubtract", 109},
    {"NumpadDivide", 111}, {"NumLock", 144},
    {"ScrollLock", 145},   {"Semicolon", 186},
    {"Equal", 187},        {"NumpadEqual", 187},
    {"Comma", 188},        {"Minus", 189},
    {"Period", 190},       {"Slash", 191},
    {"Backquote", 192},    {"BracketLeft", 219},
    {"Backslash", 220},    {"BracketRight", 221},
    {"Quote", 222},
};

// The keys that Num Lock changes: their code with it on, and with it off.
struct KeypadKey {
  std::string_view code;
  int16_t on, off;
};

// The second number repeats the code of the key it stands in for: Numpad0 off gives 45, the same
// as Insert.
constexpr KeypadKey kKeypad[] = {
    {"Numpad0", 96, 45},  {"Numpad1", 97, 35},  {"Numpad2", 98, 40},        {"Numpad3", 99, 34},
    {"Numpad4", 100, 37}, {"Numpad5", 101, 12}, {"Numpad6", 102, 39},       {"Numpad7", 103, 36},
    {"Numpad8", 104, 38}, {"Numpad9", 105, 33}, {"NumpadDecimal", 110, 46},
};

// The number after a prefix, when the name is the prefix and a number in [low, high].
int numberAfter(std::string_view code, std::string_view prefix, int low, int high) {
  // Returns -1 for no match, since 0 is a valid digit.
  if (!code.starts_with(prefix)) return -1;
  code.remove_prefix(prefix.size());
  int n = -1;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), n);
  // The number must fill the rest of the name, so "F" alone and "F1x" fail. A leading zero fails
  // too: "F01" is refused, but "Digit0" passes because its zero stands alone.
  if (error != std::errc() || end != code.data() + code.size() || (code.starts_with('0') && code.size() > 1))
    return -1;
  return n >= low && n <= high ? n : -1;
}

}  // namespace

int16_t keyCode(std::string_view code, bool numLock) {
  // The exact length keeps longer names that begin with "Key" out.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<int16_t>(code[3]);  // KeyA to KeyZ: 65 to 90
  // Digit7 gives 48 + 7 = 55.
  if (const int digit = numberAfter(code, "Digit", 0, 9); digit >= 0) return static_cast<int16_t>(48 + digit);
  // F1 gives 112 and F24 gives 135. Other names starting with F fall through to the tables.
  if (const int f = numberAfter(code, "F", 1, 24); f >= 0) return static_cast<int16_t>(111 + f);
  for (const KeypadKey& k : kKeypad)
    if (k.code == code) return numLock ? k.on : k.off;
  for (const Named& k : kKeys)
    if (k.code == code) return k.key;
  return 0;
}

}  // namespace pirunamo::layout
