/*
 * Picks the faces that stand in for the Gothic names and draws a caption with them as a one-bit
 * picture, without smoothing.
 */
#include "window/art/glyphs.h"

#include <QFontMetricsF>
#include <QPainter>

#include "window/art/images.h"

namespace pirunamo::assets {

QStringList gothicFaces() {
  QStringList faces{QStringLiteral("IPAPGothic")};
  const QString glyphs = glyphFontFamily();
  if (!glyphs.isEmpty()) faces << glyphs;
  return faces;
}

QBitmap drawGlyph(QFont font, std::string_view caption) {
  // The font must be sized in pixels: pixelSize() is -1 for one sized in points, which leaves no
  // bitmap to draw on.
  const int pixels = font.pixelSize();
  font.setStyleStrategy(QFont::NoAntialias);
  QBitmap bits(pixels, pixels);
  bits.fill(Qt::color0);
  QPainter p(&bits);
  p.setFont(font);
  p.setPen(Qt::color1);
  p.drawText(QPointF(0, QFontMetricsF(font).ascent()),
             QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  return bits;
}

}  // namespace pirunamo::assets
