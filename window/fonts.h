// The faces behind the layout's font names, and the window's default font.
#pragma once

namespace pirunamo::window {

// Call once the application object exists: maps "ＭＳ Ｐゴシック" and "MS PGothic" to IPAPGothic
// and the jellyfish glyph font, and makes a 9-point Japanese face the default.
void installFonts();

}  // namespace pirunamo::window
