// Draws the contact sheet of the art: every picture at 4x with its name, the jellyfish glyphs, icon and
// cursor.
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "window/art/images.h"

namespace {

const QColor kSheet(40, 40, 48);
const QColor kSea(64, 0, 255);
const QColor kInk(235, 235, 235);
// kLabel is the strip above each picture that holds its name; the sheet's width is fixed and its
// height follows from the rows.
constexpr int kZoom = 4, kGap = 24, kLabel = 22, kWidth = 1640;

struct Tile {
  QString name;
  QImage image;  // already zoomed
};

// Nearest-neighbour scaling makes each pixel a z by z block, so no blended colours appear.
QImage zoom(const QImage& img, int z) {
  return img.scaled(img.size() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Transparent pictures sit on a checkerboard so their see-through pixels show.
QImage onChecks(const QImage& img) {
  QImage out(img.size(), QImage::Format_RGB32);
  QPainter p(&out);
  // A square's shade is the parity of (x + y) / 8: at (0, 0) it is 0, the darker grey, and at (8,
  // 0) it is 1, the lighter.
  for (int y = 0; y < out.height(); y += 8)
    for (int x = 0; x < out.width(); x += 8)
      p.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
  p.drawImage(0, 0, img);
  return out;
}

// The three glyphs in the five jellyfish colours at one pixel size, over the sea.
QImage glyphPanel(const QString& family, int px) {
  const QColor colours[] = {{255, 255, 0}, {255, 128, 0}, {255, 0, 255}, {0, 255, 0}, {192, 192, 192}};
  const char32_t codes[] = {0xE009, 0xE00A, 0xE00B};
  // Fifteen cells, 3 glyphs by 5 colours, plus a left margin: at 96 px that is 102 * 15 + 6 = 1536
  // wide, which still fits the 1592 between the sheet's side gaps.
  const int cell = px + 6;
  QImage out(cell * 15 + 6, px + 6, QImage::Format_RGB32);
  out.fill(kSea);
  QPainter p(&out);
  QFont f(family);
  f.setPixelSize(px);
  f.setStyleStrategy(QFont::NoAntialias);  // as the window paints them
  p.setFont(f);
  int x = 6;
  for (char32_t code : codes)
    for (const QColor& c : colours) {
      p.setPen(c);
      p.drawText(QRect(x, 3, px, px + 3), Qt::AlignLeft | Qt::AlignTop, QString::fromUcs4(&code, 1));
      x += cell;
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  pirunamo::assets::init();
  std::vector<Tile> tiles;
  const char* names[] = {
      "imgLFLurro(0)",     "imgLFLurro(1)",   "imgRGLurro(0)",     "imgRGLurro(1)",     "imgLurro",
      "imgUPLurro(0)",     "imgUPLurro(1)",   "imgUPLurro(2)",     "imgUPLurro(3)",     "imgDWLurro(0)",
      "imgDWLurro(1)",     "imgDWLurro(2)",   "imgDWLurro(3)",     "Imglfuplurro(0)",   "Imglfuplurro(1)",
      "Imgrguplurro(0)",   "Imgrguplurro(1)", "Imglfdownlurro(0)", "Imglfdownlurro(1)", "Imgrgdownlurro(0)",
      "Imgrgdownlurro(1)", "imgyarillurro",   "Picture1(0)",       "Picture1(2)",       "Picture1(3)",
      "Picture1(4)",       "emblem",          "background"};
  // A name that picture() does not know gives a null image, so its tile shows only the name and
  // the run goes on.
  for (const char* n : names)
    tiles.push_back({QString::fromLatin1(n), zoom(pirunamo::assets::picture(n), kZoom)});
  for (const char* n : {"icon", "icon48", "cursor"}) {
    const QImage img = pirunamo::assets::picture(n);
    // The checks go on after the zoom, so their squares are 8 pixels wide in both tiles.
    tiles.push_back({QStringLiteral("%1 (4x)").arg(QLatin1String(n)), onChecks(zoom(img, kZoom))});
    tiles.push_back({QStringLiteral("%1 (1x)").arg(QLatin1String(n)), onChecks(img)});
  }
  const QString family = pirunamo::assets::glyphFontFamily();
  for (int px : {11, 37, 96})
    tiles.push_back({QStringLiteral("glyphs U+E009 U+E00A U+E00B, %1 px").arg(px), glyphPanel(family, px)});
  tiles.push_back(
      {QStringLiteral("glyphs 11 px and 37 px, enlarged 4x"), zoom(glyphPanel(family, 11), kZoom)});
  tiles.push_back({QString(), zoom(glyphPanel(family, 37), 2)});

  // The font that measures the names also paints them below, so the widths used in the flow hold.
  QFont label(QStringLiteral("DejaVu Sans"));
  label.setPixelSize(14);
  const QFontMetrics metrics(label);

  // Flow the tiles into rows; a tile is as wide as its picture or its name.
  std::vector<QPoint> at;
  int x = kGap, y = kGap, rowHeight = 0;
  for (const Tile& t : tiles) {
    const int width = std::max(t.image.width(), metrics.horizontalAdvance(t.name));
    // The second test keeps a tile too wide for the sheet from wrapping when it is already first
    // in its row, which would only add a blank gap.
    if (x + width + kGap > kWidth && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    at.push_back({x, y});
    x += width + kGap;
    rowHeight = std::max(rowHeight, t.image.height() + kLabel);
  }
  // The loop adds a row's height only when the next row begins, so the last row is added here; the
  // image has to wait until that height is known.
  QImage sheet(kWidth, y + rowHeight + kGap, QImage::Format_RGB32);
  sheet.fill(kSheet);
  QPainter p(&sheet);
  p.setFont(label);
  p.setPen(kInk);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // drawText takes the baseline: 15 down lies inside the 22-pixel strip, and the picture starts
    // right below it.
    p.drawText(at[i] + QPoint(0, 15), tiles[i].name);
    p.drawImage(at[i] + QPoint(0, kLabel), tiles[i].image);
  }
  p.end();
  if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
