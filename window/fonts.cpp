/*
 * Initialises the assets before asking for the glyph family, lists that family after IPAPGothic if
 * it has a name, then sets the application's font.
 */
#include "fonts.h"

#include <QApplication>

#include "assets/assets.h"
#include "looks.h"

namespace pirunamo::window {

void installFonts() {
  assets::init();
  QStringList faces{QStringLiteral("IPAPGothic")};
  const QString glyphs = assets::glyphFontFamily();
  if (!glyphs.isEmpty()) faces << glyphs;
  QFont::insertSubstitutions(kGothic, faces);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), faces);
  QApplication::setFont(fontOf(kGothic, kDefaultFontPixels));
}

}  // namespace pirunamo::window
