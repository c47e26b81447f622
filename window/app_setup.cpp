#include "window/app_setup.h"

#include <QApplication>

#include "window/art/glyphs.h"
#include "window/art/images.h"
#include "window/button_style.h"
#include "window/qt_looks.h"

namespace pirunamo::window {

void setUpApplication() {
  // Flat grey bevels, the look of the window's layout; also the cheapest scroll bars to repaint.
  QApplication::setStyle(new ButtonStyle);
  assets::init();
  const QStringList faces = assets::gothicFaces();
  QFont::insertSubstitutions(kGothic, faces);
  QFont::insertSubstitutions(QStringLiteral("MS PGothic"), faces);
  QApplication::setFont(fontOf(kGothic, kDefaultFontPixels));
}

}  // namespace pirunamo::window
