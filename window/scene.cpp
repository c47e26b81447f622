/*
 * Holds a stack of the playfield's objects, built once with the topmost first, and reads their
 * current state whenever it paints or compares. takeChanges() checks that state against its record
 * from the previous call and returns the rectangles to repaint, while paint() walks the stack
 * backwards so that upper objects cover lower ones. Captions, glyphs and pixmaps are made on first
 * use and kept in caches.
 */
#include "window/scene.h"

#include "window/art/glyphs.h"
#include "window/art/images.h"
#include "window/qt_looks.h"

namespace pirunamo::window {

Scene::Scene(const Playfield& f, const Label& credit) : stack_(layout::stackOf(f, credit)) {}

void Scene::paint(QPainter& p, const QRegion& area) {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!it->visible() || !area.intersects(qRect(it->pixels()))) continue;
    if (it->image)
      paintImage(p, *it->image);
    else
      paintLabel(p, *it);
  }
}

const std::vector<QRect>& Scene::takeChanges() {
  changes_.clear();
  // New records start out as not visible, so the first call reports every visible object that has
  // a non-empty rectangle.
  shown_.resize(stack_.size());
  for (size_t i = 0; i < stack_.size(); ++i) {
    const DrawnObject& o = stack_[i];
    Shown& was = shown_[i];
    // Compared in place: the caption is copied only when it changes.
    const bool visible = o.visible();
    const QRect rect = qRect(o.pixels());
    const void* picture = o.image ? o.image->picture().source().data() : nullptr;
    const std::string_view caption = o.label ? std::string_view(o.label->Caption) : std::string_view();
    const int64_t pixels = o.label ? o.label->font.pixelHeight() : 0;
    if (visible == was.visible && rect == was.rect && picture == was.picture && caption == was.caption &&
        pixels == was.pixels)
      continue;
    // An object 20 wide that moves from x 10 to x 30 gives one rectangle spanning 10 to 50. One
    // that stays hidden gives none, though its record is still updated.
    QRect changed;
    if (was.visible) changed = was.rect;
    if (visible) changed |= rect;
    if (!changed.isEmpty()) changes_.push_back(changed);
    was.visible = visible;
    was.rect = rect;
    was.picture = picture;
    was.caption.assign(caption);
    was.pixels = pixels;
  }
  return changes_;
}

void Scene::paintImage(QPainter& p, const Image& image) {
  p.drawPixmap(px(image.Left), px(image.Top), pixmapOf(image.picture()));
}

void Scene::paintLabel(QPainter& p, const DrawnObject& o) {
  const Label& l = *o.label;
  const QRect r = qRect(o.pixels());
  if (o.look.background) p.fillRect(r, qColour(*o.look.background));
  // A size of 0 in the look leaves the choice to the label's font. The background is filled by
  // then, so a label with no text or no size still shows it.
  const int pixels = o.look.pixels ? o.look.pixels : static_cast<int>(l.font.pixelHeight());
  if (l.Caption.empty() || pixels <= 0) return;
  if (l.AutoSize) {
    // The set bits of a bitmap are drawn in the pen's colour, and nothing else.
    p.setPen(qColour(o.look.text));
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawPixmap(r.topLeft(), glyphBitmap(o, pixels));
    return;
  }
  const Caption& caption = captionOf(o, pixels);
  p.save();
  p.setClipRect(r);
  p.setFont(caption.font);
  p.setPen(qColour(o.look.text));
  p.drawStaticText(r.topLeft(), caption.text);
  p.restore();
}

const Scene::Caption& Scene::captionOf(const DrawnObject& o, int pixels) {
  // The reference points into the hash and a later insertion may move the entry, so it must be
  // used before the next call. Each label has one entry, which new text or a new size overwrites.
  Caption& c = captions_[o.label];
  if (c.pixels != pixels || c.source != o.label->Caption) {  // a new entry has no size yet
    c.source = o.label->Caption;
    c.pixels = pixels;
    c.font = fontOf(qText(o.look.family), pixels, o.look.bold);
    // Every caption is one line, laid out once and drawn from its top-left corner after that.
    c.text = QStaticText(QString::fromStdString(c.source));
    c.text.setTextFormat(Qt::PlainText);
    c.text.prepare(QTransform(), c.font);
  }
  return c;
}

const QBitmap& Scene::glyphBitmap(const DrawnObject& o, int pixels) {
  // Colour is not part of the key because the pen supplies it when the bitmap is drawn. Typeface
  // and weight are not either, so labels with the same caption and size share the first bitmap
  // made.
  auto key = std::make_pair(o.label->Caption, pixels);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Every size a jellyfish reaches is on the sheet; any other is drawn once, when first shown.
  QBitmap bits = assets::sheetGlyph(o.label->Caption, pixels);
  if (bits.isNull())
    bits = assets::drawGlyph(fontOf(qText(o.look.family), pixels, o.look.bold), o.label->Caption);
  return glyphs_.emplace(std::move(key), std::move(bits)).first->second;
}

const QPixmap& Scene::pixmapOf(const Picture& picture) {
  // The key is the address of the source text, not its content, so that text must stay in place
  // while the scene lives.
  auto it = pixmaps_.find(picture.source().data());
  if (it == pixmaps_.end())
    it = pixmaps_.insert(picture.source().data(), QPixmap::fromImage(assets::picture(picture.source())));
  return *it;
}

}  // namespace pirunamo::window
