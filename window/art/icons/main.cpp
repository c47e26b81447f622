// Writes the game's icon into a hicolor icon theme folder at every size a desktop asks for, scaled
// from the 32 x 32 seal by whole factors, so the pixel art stays crisp (16 px from the seal halved;
// 22 and 24 px are the 16 px one on a transparent square; 48 px is a seal drawn at that size):
//   pirunamo-icons OUT_DIR NAME     writes OUT_DIR/hicolor/SxS/apps/NAME.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "window/art/images.h"

namespace {

QImage scaled(const QImage& from, int factor) {
  return from.scaled(from.size() * factor, Qt::IgnoreAspectRatio,
                     Qt::FastTransformation);  // nearest neighbour
}

// Half the size, a pixel inked where any of its four is: the seal's one-pixel lines stay whole.
QImage halved(const QImage& from) {
  QImage half(from.size() / 2, QImage::Format_ARGB32);
  half.fill(Qt::transparent);
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x)
      for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
        if (const QRgb c = from.pixel(2 * x + d.x(), 2 * y + d.y()); qAlpha(c) != 0) {
          half.setPixel(x, y, c);
          break;
        }
  return half;
}

// The picture in the middle of a transparent square of the given side.
QImage centred(const QImage& picture, int side) {
  QImage canvas(side, side, QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  QPainter(&canvas).drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
  return canvas;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: pirunamo-icons OUT_DIR NAME\n");
    return 2;
  }
  pirunamo::assets::init();
  const QImage seal = pirunamo::assets::picture("icon").convertToFormat(QImage::Format_ARGB32);
  const QImage small = halved(seal);
  const std::pair<int, QImage> icons[] = {
      {16, small},
      {22, centred(small, 22)},
      {24, centred(small, 24)},
      {32, seal},
      {48, pirunamo::assets::picture("icon48").convertToFormat(QImage::Format_ARGB32)},
      {64, scaled(seal, 2)},
      {128, scaled(seal, 4)},
      {256, scaled(seal, 8)},
  };
  for (const auto& [side, image] : icons) {
    const QString folder =
        QStringLiteral("%1/hicolor/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(side);
    const QString file = QStringLiteral("%1/%2.png").arg(folder, QString::fromLocal8Bit(argv[2]));
    if (image.size() != QSize(side, side) || !QDir().mkpath(folder) || !image.save(file)) {
      std::fprintf(stderr, "pirunamo-icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
