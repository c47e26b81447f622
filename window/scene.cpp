#include "window/scene.h"

#include "assets/assets.h"
#include "assets/glyphs.h"
#include "window/looks.h"

namespace pirunamo::window {

QRectF DrawnObject::twips() const {
  if (image) return QRectF(image->Left, image->Top, image->Width(), image->Height());
  return QRectF(label->Left, label->Top, label->Width(), label->Height());
}

namespace {

LabelLook jelly(int i) {
  const layout::JellyLook& j = layout::kJellyLooks[i];
  return {kGothic, 0, false, qColour(j.colour), QColor(), qText(j.tip)};
}
LabelLook holder() { return {QString(), kDefaultFontPixels, false, Qt::black, QColor(), QString()}; }
LabelLook result(const QString& family, int pixels, bool bold) {
  return {family, pixels, bold, Qt::black, kResultGreen, QString()};
}

}  // namespace

Scene::Scene(const Playfield& f, const Label& credit) {
  auto image = [&](const Image& im) { stack_.push_back(DrawnObject{&im, nullptr, {}}); };
  auto label = [&](const Label& l, LabelLook look) {
    stack_.push_back(DrawnObject{nullptr, &l, std::move(look)});
  };

  label(f.Label3[2], holder());
  image(f.imgyarillurro);
  image(f.imgDWLurro[3]);
  image(f.imgDWLurro[2]);
  image(f.imgUPLurro[3]);
  image(f.imgUPLurro[2]);
  image(f.imgDWLurro[1]);
  image(f.imgUPLurro[1]);
  image(f.Imglfuplurro[1]);
  image(f.Imgrguplurro[1]);
  image(f.Imglfdownlurro[1]);
  image(f.Imgrgdownlurro[1]);
  image(f.imgLFLurro[1]);
  image(f.imgRGLurro[1]);
  label(f.Label3[1], holder());
  label(f.Label3[0], holder());
  for (int i = 4; i >= 0; --i) label(f.Label2[i], jelly(i));
  label(credit, {kTimes, 48, false, kCreditRed, QColor(), qText(layout::kCreditTip)});
  image(f.Imglfuplurro[0]);
  image(f.Imgrguplurro[0]);
  image(f.Imgrgdownlurro[0]);
  image(f.Imglfdownlurro[0]);
  label(f.lblLabel1, result(kGothic, 16, true));
  label(f.lblTime, result(QString(), kDefaultFontPixels, false));
  label(f.lblLabel2, result(QString(), kDefaultFontPixels, false));
  image(f.imgDWLurro[0]);
  image(f.imgUPLurro[0]);
  image(f.imgLFLurro[0]);
  image(f.imgRGLurro[0]);
  image(f.imgLurro);
  stack_.back().look.tip = kMermaidTip;
}

void Scene::paint(QPainter& p, const QRegion& area) {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if (!it->visible() || !area.intersects(pixelRect(*it))) continue;
    if (it->image)
      paintImage(p, *it->image);
    else
      paintLabel(p, *it);
  }
}

QRect Scene::pixelRect(const DrawnObject& o) {
  if (o.image) {
    const Picture pic = o.image->picture();
    return QRect(px(o.image->Left), px(o.image->Top), pic.widthPx(), pic.heightPx());
  }
  const QRectF r = o.twips();
  return pxRect(r.x(), r.y(), r.width(), r.height());
}

const std::vector<QRect>& Scene::takeChanges() {
  changes_.clear();
  shown_.resize(stack_.size());
  for (size_t i = 0; i < stack_.size(); ++i) {
    const DrawnObject& o = stack_[i];
    Shown& was = shown_[i];
    // Compared in place: the caption is copied only when it changes.
    const bool visible = o.visible();
    const QRect rect = pixelRect(o);
    const void* picture = o.image ? o.image->picture().source().data() : nullptr;
    const std::string_view caption = o.label ? std::string_view(o.label->Caption) : std::string_view();
    const int64_t pixels = o.label ? o.label->font.pixelHeight() : 0;
    if (visible == was.visible && rect == was.rect && picture == was.picture && caption == was.caption &&
        pixels == was.pixels)
      continue;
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

const DrawnObject* Scene::objectAt(double x, double y) const {
  for (const DrawnObject& o : stack_) {
    const QRectF r = o.twips();
    if (o.visible() && x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom()) return &o;
  }
  return nullptr;
}

void Scene::paintImage(QPainter& p, const Image& image) {
  p.drawPixmap(px(image.Left), px(image.Top), pixmapOf(image.picture()));
}

void Scene::paintLabel(QPainter& p, const DrawnObject& o) {
  const Label& l = *o.label;
  const QRect r = pxRect(l.Left, l.Top, l.Width(), l.Height());
  if (o.look.background.isValid()) p.fillRect(r, o.look.background);
  const int pixels = o.look.pixels ? o.look.pixels : static_cast<int>(l.font.pixelHeight());
  if (l.Caption.empty() || pixels <= 0) return;
  if (l.AutoSize) {
    // The set bits of a bitmap are drawn in the pen's colour, and nothing else.
    p.setPen(o.look.text);
    p.setBackgroundMode(Qt::TransparentMode);
    p.drawPixmap(r.topLeft(), glyphBitmap(o, pixels));
    return;
  }
  const Caption& caption = captionOf(o, pixels);
  p.save();
  p.setClipRect(r);
  p.setFont(caption.font);
  p.setPen(o.look.text);
  p.drawStaticText(r.topLeft(), caption.text);
  p.restore();
}

const Scene::Caption& Scene::captionOf(const DrawnObject& o, int pixels) {
  Caption& c = captions_[o.label];
  if (c.pixels != pixels || c.source != o.label->Caption) {  // a new entry has no size yet
    c.source = o.label->Caption;
    c.pixels = pixels;
    c.font = fontOf(o.look.family, pixels, o.look.bold);
    // Every caption is one line, laid out once and drawn from its top-left corner after that.
    c.text = QStaticText(QString::fromStdString(c.source));
    c.text.setTextFormat(Qt::PlainText);
    c.text.prepare(QTransform(), c.font);
  }
  return c;
}

const QBitmap& Scene::glyphBitmap(const DrawnObject& o, int pixels) {
  auto key = std::make_pair(o.label->Caption, pixels);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  // Every size a jellyfish reaches is on the sheet; any other is drawn once, when first shown.
  QBitmap bits = assets::sheetGlyph(o.label->Caption, pixels);
  if (bits.isNull()) bits = assets::drawGlyph(fontOf(o.look.family, pixels, o.look.bold), o.label->Caption);
  return glyphs_.emplace(std::move(key), std::move(bits)).first->second;
}

const QPixmap& Scene::pixmapOf(const Picture& picture) {
  auto it = pixmaps_.find(picture.source().data());
  if (it == pixmaps_.end())
    it = pixmaps_.insert(picture.source().data(), QPixmap::fromImage(assets::picture(picture.source())));
  return *it;
}

}  // namespace pirunamo::window
