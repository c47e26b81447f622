// The keys the game knows, by the names a browser's KeyboardEvent.code gives them ("ArrowLeft",
// "Numpad7", "KeyU", "Digit7", ...), each with the key code Form_Keyup reads: a Windows virtual-key
// code. Every front end names its keys so and looks them up here.
#pragma once

#include <cstdint>
#include <string_view>

namespace pirunamo::layout {

// The key code of the named key, or 0 for a key the game has no code for. numLock: whether Num Lock
// is on, which the keypad's digits and its decimal point follow: Numpad7 is 7 (103) with it on and
// Home (36) with it off. A browser can tell it from KeyboardEvent.key, a digit or "." / "," while
// Num Lock is on. The digit row and the letters are named by their place, whatever Shift makes them.
int16_t keyCode(std::string_view code, bool numLock);

}  // namespace pirunamo::layout
