// Qt keys to the Windows virtual-key codes that Form_Keyup reads, through the names the layout
// gives keys (layout/keys.h): a Qt key is named, then looked up there.
#pragma once

#include <QKeyEvent>
#include <cstdint>

namespace pirunamo::window {

// scanCodesAreX11: nativeScanCode is an X keycode, so the digit row can be told by position
// when Shift has turned its key into a symbol.
int16_t virtualKey(int qtKey, Qt::KeyboardModifiers mods, quint32 nativeScanCode, bool scanCodesAreX11);
int16_t virtualKey(const QKeyEvent& e);

// Shift, Ctrl and Alt as the handlers' Shift argument: 1, 2 and 4.
int16_t shiftState(Qt::KeyboardModifiers mods);

}  // namespace pirunamo::window
