// The drawn layer: labels and images in their stacking order, painted and hit-tested
// from the model's properties.
#pragma once

#include <QBitmap>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rules/playfield.h"

namespace pirunamo::window {

struct LabelLook {
  QString family;
  int pixels = 0;  // 0: follows the label's own font size
  bool bold = false;
  QColor text;
  QColor background;  // invalid: transparent
  QString tip;
};

struct DrawnObject {
  const Image* image = nullptr;
  const Label* label = nullptr;
  LabelLook look;

  bool visible() const { return image ? image->Visible : label->Visible; }
  // Left, top, width, height in twips.
  QRectF twips() const;
};

class Scene {
 public:
  // credit: the window's own credit line, which no rule touches.
  Scene(const Playfield& field, const Label& credit);

  // Paints the objects that meet the area, bottom first.
  void paint(QPainter& p, const QRegion& area);
  // Where what is shown has changed since the last call, in logical pixels: one rectangle for each
  // object that changed, covering where it was and where it is. Valid until the next call.
  const std::vector<QRect>& takeChanges();
  // The topmost visible object whose rectangle holds the point (twips), or none.
  const DrawnObject* objectAt(double x, double y) const;

 private:
  void paintImage(QPainter& p, const Image& image);
  void paintLabel(QPainter& p, const DrawnObject& o);
  const QPixmap& pixmapOf(const Picture& picture);
  // A caption in the font it is drawn in, laid out once for each text and size it shows.
  struct Caption {
    std::string source;
    int pixels = 0;
    QFont font;
    QStaticText text;
  };
  const Caption& captionOf(const DrawnObject& o, int pixels);
  // A jellyfish's one glyph at one pixel size, drawn once and kept.
  const QBitmap& glyphBitmap(const DrawnObject& o, int pixels);

  // What each object showed at the last takeChanges, and where.
  struct Shown {
    bool visible = false;
    QRect rect;
    const void* picture = nullptr;
    std::string caption;
    int64_t pixels = 0;
  };
  // Where the object lies, in logical pixels.
  static QRect pixelRect(const DrawnObject& o);

  std::vector<DrawnObject> stack_;  // topmost first
  std::vector<Shown> shown_;
  std::vector<QRect> changes_;  // kept, so that a steady tick allocates nothing
  // Keyed without building a string per paint: pictures by their static source text, glyphs by
  // caption (short enough to stay inside std::string) and pixel size.
  QHash<const void*, QPixmap> pixmaps_;
  std::map<std::pair<std::string, int>, QBitmap> glyphs_;
  QHash<const Label*, Caption> captions_;
};

}  // namespace pirunamo::window
