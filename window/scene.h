// The drawn layer on screen: the layout's stack of labels and images (layout/stacking.h), painted
// from the model's properties, with what it takes to repaint only what changed.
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

#include "layout/stacking.h"
#include "rules/playfield.h"

namespace pirunamo::window {

using layout::DrawnObject;

class Scene {
 public:
  // credit: the window's own credit line, which no rule touches.
  Scene(const Playfield& field, const Label& credit);

  // Paints the objects that meet the area, bottom first.
  void paint(QPainter& p, const QRegion& area);
  // Where what is shown has changed since the last call, in logical pixels: one rectangle for each
  // object that changed, covering where it was and where it is. Valid until the next call.
  const std::vector<QRect>& takeChanges();
  // Every drawn object, topmost first.
  const std::vector<DrawnObject>& stack() const { return stack_; }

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
