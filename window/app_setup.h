// What the application needs before the window is made: the widget style and the fonts.
#pragma once

namespace pirunamo::window {

// Call once the application object exists. Maps "ＭＳ Ｐゴシック" and "MS PGothic" to IPAPGothic and
// the jellyfish glyph font, makes a 9-point Japanese face the default, and picks the classic style.
void setUpApplication();

}  // namespace pirunamo::window
