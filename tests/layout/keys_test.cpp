// The key table by name: what Form_Keyup gets for each key a player steers with, in both states of
// Num Lock, and nothing for names the table does not hold.
#include "layout/keys.h"

#include <gtest/gtest.h>

using pirunamo::layout::keyCode;

namespace {

struct KeyCase {
  const char* code;
  int numLockOn, numLockOff;
};

// The keypad's digits and decimal point follow Num Lock; every other key is the same either way.
constexpr KeyCase kCases[] = {
    {"ArrowLeft", 37, 37},
    {"ArrowUp", 38, 38},
    {"ArrowRight", 39, 39},
    {"ArrowDown", 40, 40},
    {"Numpad0", 96, 45},
    {"Numpad1", 97, 35},
    {"Numpad2", 98, 40},
    {"Numpad3", 99, 34},
    {"Numpad4", 100, 37},
    {"Numpad5", 101, 12},
    {"Numpad6", 102, 39},
    {"Numpad7", 103, 36},
    {"Numpad8", 104, 38},
    {"Numpad9", 105, 33},
    {"NumpadDecimal", 110, 46},
    {"NumpadMultiply", 106, 106},
    {"NumpadAdd", 107, 107},
    {"NumpadSubtract", 109, 109},
    {"NumpadDivide", 111, 111},
    {"NumpadEnter", 13, 13},
    {"Digit7", 55, 55},
    {"Digit8", 56, 56},
    {"Digit9", 57, 57},
    {"Digit0", 48, 48},
    {"KeyU", 85, 85},
    {"KeyI", 73, 73},
    {"KeyO", 79, 79},
    {"KeyJ", 74, 74},
    {"KeyK", 75, 75},
    {"KeyL", 76, 76},
    {"KeyA", 65, 65},
    {"KeyZ", 90, 90},
    {"F1", 112, 112},
    {"F5", 116, 116},
    {"F24", 135, 135},
    {"Space", 32, 32},
    {"Enter", 13, 13},
    {"Escape", 27, 27},
    {"ShiftLeft", 16, 16},
    {"ShiftRight", 16, 16},
    {"Home", 36, 36},
    {"Quote", 222, 222},
    // Names the table does not hold.
    {"", 0, 0},
    {"Key", 0, 0},
    {"Keya", 0, 0},
    {"KeyAB", 0, 0},
    {"Digit", 0, 0},
    {"Digit10", 0, 0},
    {"Digit-1", 0, 0},
    {"F0", 0, 0},
    {"F01", 0, 0},
    {"F25", 0, 0},
    {"Numpad10", 0, 0},
    {"arrowleft", 0, 0},
};

}  // namespace

TEST(KeyTable, GivesEachNamedKeyItsCodeInBothStatesOfNumLock) {
  for (const KeyCase& c : kCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(keyCode(c.code, true), c.numLockOn);
    EXPECT_EQ(keyCode(c.code, false), c.numLockOff);
  }
}
