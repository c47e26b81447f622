#include "window/app_setup.h"

#include <QApplication>
#include <QStyleFactory>

#include "assets/assets.h"
#include "window/looks.h"

namespace pirunamo::window {

void setUpApplication() {
  // Flat grey bevels, the look of the window's layout; also the cheapest scroll bars to repaint.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  assets::init();
  QStringList faces{QStringLiteral("IPAPGothic")};
  const QString glyphs = assets::glyphFontFamily();
  if (!glyphs.isEmpty()) faces << glyphs;
  QFont::insertSubstitutions(kGothic, faces);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), faces);
  QApplication::setFont(fontOf(kGothic, kDefaultFontPixels));
}

}  // namespace pirunamo::window
