#include "window/virtual_keys.h"

#include <QGuiApplication>

namespace pirunamo::window {
namespace {

// X keycodes of the main keyboard's digit row, 1 to 9 then 0 (evdev code + 8).
constexpr quint32 kXDigitRowFirst = 10, kXDigitRowLast = 19;

int16_t otherKey(int k) {
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;  // keypad 5 with Num Lock off
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
  }
}

int16_t keypadKey(int k) {
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<int16_t>(96 + (k - Qt::Key_0));
  switch (k) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period:
    case Qt::Key_Comma: return 110;
    case Qt::Key_Slash: return 111;
    default: return otherKey(k);  // Num Lock off: arrows, Home, Clear, ...
  }
}

}  // namespace

int16_t virtualKey(int k, Qt::KeyboardModifiers mods, quint32 scanCode, bool scanCodesAreX11) {
  if (mods & Qt::KeypadModifier) return keypadKey(k);
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return static_cast<int16_t>(65 + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return static_cast<int16_t>(48 + (k - Qt::Key_0));
  if (scanCodesAreX11 && scanCode >= kXDigitRowFirst && scanCode <= kXDigitRowLast)
    return static_cast<int16_t>(scanCode == kXDigitRowLast ? 48 : 49 + (scanCode - kXDigitRowFirst));
  return otherKey(k);
}

int16_t virtualKey(const QKeyEvent& e) {
  static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
  return virtualKey(e.key(), e.modifiers(), e.nativeScanCode(), x11);
}

int16_t shiftState(Qt::KeyboardModifiers mods) {
  return static_cast<int16_t>((mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                              (mods & Qt::AltModifier ? 4 : 0));
}

}  // namespace pirunamo::window
