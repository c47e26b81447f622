/*
 * Gives a key its number in two steps: keyName finds a name for the place the key holds on the
 * keyboard, and layout::keyCode turns that name and the Num Lock flag into the code. The keypad
 * modifier is looked at first, then letters and digits, then the X position of the digit row, and
 * otherName takes what is left. The QKeyEvent overload only unpacks the event and adds whether its
 * scan codes come from X. shiftState stands apart and depends on the modifiers alone.
 */
#include "window/virtual_keys.h"

#include <QGuiApplication>

#include "layout/keys.h"

namespace pirunamo::window {
namespace {

// A key as the layout names it: where it lies on the keyboard, and whether Num Lock is on.
struct KeyName {
  std::string_view code;  // empty: a key the layout has no name for
  // False just for the keypad's Num Lock off symbols, so a name given alone, as in {"NumpadAdd"},
  // counts as Num Lock on.
  bool numLock = true;
};

// X keycodes of the main keyboard's digit row, 1 to 9 then 0 (evdev code + 8).
constexpr quint32 kXDigitRowFirst = 10, kXDigitRowLast = 19;

// Qt numbers A to Z in one run, so the order here is the lookup: Key_C is 2 past Key_A and finds
// "KeyC".
constexpr std::string_view kLetters[] = {
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL", "KeyM",
    "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ"};
// Ordered by the digit's value, so 0 comes first, though it ends the row on the keyboard.
constexpr std::string_view kDigits[] = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                        "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
constexpr std::string_view kKeypadDigits[] = {"Numpad0", "Numpad1", "Numpad2", "Numpad3", "Numpad4",
                                              "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9"};
constexpr std::string_view kFunctionKeys[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                              "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                              "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};

// Keys outside the keypad, by the symbol Qt gives them. Qt names no side of Shift, Ctrl or the logo
// key; both sides have one code.
std::string_view otherName(int k) {
  // The range matches the table's 24 entries: Key_F5 is 4 past Key_F1 and finds "F5".
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return kFunctionKeys[k - Qt::Key_F1];
  switch (k) {
    case Qt::Key_Left: return "ArrowLeft";
    case Qt::Key_Up: return "ArrowUp";
    case Qt::Key_Right: return "ArrowRight";
    case Qt::Key_Down: return "ArrowDown";
    case Qt::Key_Backspace: return "Backspace";
    // Qt reports Shift+Tab as Backtab, though the key is the same.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return "Tab";
    // Reached without the keypad modifier; with it, keypadName has already taken Clear as the 5
    // with Num Lock off.
    case Qt::Key_Clear: return "NumpadClear";
    case Qt::Key_Return: return "Enter";
    case Qt::Key_Enter: return "NumpadEnter";
    case Qt::Key_Shift: return "ShiftLeft";
    case Qt::Key_Control: return "ControlLeft";
    case Qt::Key_Alt: return "AltLeft";
    case Qt::Key_AltGr: return "AltRight";
    case Qt::Key_Pause: return "Pause";
    case Qt::Key_CapsLock: return "CapsLock";
    case Qt::Key_Escape: return "Escape";
    case Qt::Key_Space: return "Space";
    case Qt::Key_PageUp: return "PageUp";
    case Qt::Key_PageDown: return "PageDown";
    case Qt::Key_End: return "End";
    case Qt::Key_Home: return "Home";
    case Qt::Key_Print: return "PrintScreen";
    case Qt::Key_Insert: return "Insert";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Meta: return "MetaLeft";
    case Qt::Key_Menu: return "ContextMenu";
    case Qt::Key_NumLock: return "NumLock";
    case Qt::Key_ScrollLock: return "ScrollLock";
    // From here on, the paired symbols are what one key of a US keyboard gives without and with
    // Shift, so both lead to one name.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return "Semicolon";
    case Qt::Key_Equal:
    case Qt::Key_Plus: return "Equal";
    case Qt::Key_Comma:
    case Qt::Key_Less: return "Comma";
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return "Minus";
    case Qt::Key_Period:
    case Qt::Key_Greater: return "Period";
    case Qt::Key_Slash:
    case Qt::Key_Question: return "Slash";
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return "Backquote";
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return "BracketLeft";
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return "Backslash";
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return "BracketRight";
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return "Quote";
    // A shifted digit such as Key_Exclam also ends here when no X keycode tells its position.
    default: return {};
  }
}

// A keypad key: Qt gives its digit with Num Lock on, and what it stands for with Num Lock off.
KeyName keypadName(int k) {
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return {kKeypadDigits[k - Qt::Key_0]};
  switch (k) {
    case Qt::Key_Asterisk: return {"NumpadMultiply"};
    case Qt::Key_Plus: return {"NumpadAdd"};
    case Qt::Key_Minus: return {"NumpadSubtract"};
    case Qt::Key_Period:
    case Qt::Key_Comma: return {"NumpadDecimal"};
    case Qt::Key_Slash: return {"NumpadDivide"};
    case Qt::Key_Equal: return {"NumpadEqual"};
    // These go by position in the keypad's block: End lies on the 1 and Home on the 7.
    case Qt::Key_Insert: return {"Numpad0", false};
    case Qt::Key_End: return {"Numpad1", false};
    case Qt::Key_Down: return {"Numpad2", false};
    case Qt::Key_PageDown: return {"Numpad3", false};
    case Qt::Key_Left: return {"Numpad4", false};
    case Qt::Key_Clear: return {"Numpad5", false};
    case Qt::Key_Right: return {"Numpad6", false};
    case Qt::Key_Home: return {"Numpad7", false};
    case Qt::Key_Up: return {"Numpad8", false};
    case Qt::Key_PageUp: return {"Numpad9", false};
    case Qt::Key_Delete: return {"NumpadDecimal", false};
    default: return {otherName(k)};  // Enter, and the keypad's rarer keys: Space, Tab, F1 to F4
  }
}

KeyName keyName(int k, Qt::KeyboardModifiers mods, quint32 scanCode, bool scanCodesAreX11) {
  // This has to come first: the keypad's 5 is Key_5 as well, and the digit test below would name
  // it Digit5.
  if (mods & Qt::KeypadModifier) return keypadName(k);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return {kLetters[k - Qt::Key_A]};
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return {kDigits[k - Qt::Key_0]};
  // Shift+1 on a US keyboard is Key_Exclam with keycode 10: (10 - 10 + 1) % 10 gives Digit1, and
  // keycode 19 wraps round to Digit0. Asking before otherName matters where a shifted digit is a
  // symbol it knows: a German Shift+7 is Key_Slash, but keycode 16 gives Digit7.
  if (scanCodesAreX11 && scanCode >= kXDigitRowFirst && scanCode <= kXDigitRowLast)
    return {kDigits[(scanCode - kXDigitRowFirst + 1) % 10]};
  return {otherName(k)};
}

}  // namespace

int16_t virtualKey(int k, Qt::KeyboardModifiers mods, quint32 scanCode, bool scanCodesAreX11) {
  const KeyName name = keyName(k, mods, scanCode, scanCodesAreX11);
  return layout::keyCode(name.code, name.numLock);
}

int16_t virtualKey(const QKeyEvent& e) {
  // Worked out once and kept, so the first call has to come after the QGuiApplication is made.
  static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  return virtualKey(e.key(), e.modifiers(), e.nativeScanCode(), x11);
}

int16_t shiftState(Qt::KeyboardModifiers mods) {
  // The bits add up, so Shift with Alt is 1 | 4 = 5; other modifiers, such as the keypad's, are
  // dropped.
  return static_cast<int16_t>((mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                              (mods & Qt::AltModifier ? 4 : 0));
}

}  // namespace pirunamo::window
