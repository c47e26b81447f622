// The labels' texts and the jellyfish glyphs, drawn with the window's own Qt and fonts (text_sheet.h),
// checked by painting every caption the rules can show as the frame will and comparing with Qt.
#include <QBitmap>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStaticText>
#include <QTextLayout>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bake.h"
#include "frame/sheet_packing.h"
#include "frame/text_paint.h"
#include "layout/stacking.h"
#include "rules/clock_time.h"
#include "rules/playfield.h"
#include "window/art/glyphs.h"
#include "window/qt_looks.h"

namespace pirunamo::bake {
namespace {

namespace text = frame::text;
namespace packing = frame::packing;

// What lblLabel1 says when a game ends: lost, won.
constexpr std::string_view kResultMessages[] = {"人魚は食われました。", "人魚は救われました。"};
constexpr int kSecondsPerDay = 86400;

struct BakeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

QString qs(std::string_view s) { return window::qText(s); }
std::string utf8(const QString& s) { return s.toStdString(); }

// The font a label's look draws in, as Scene makes it.
QFont fontOfLook(const layout::LabelLook& look) {
  return window::fontOf(qs(look.family), look.pixels, look.bold);
}

// A caption's characters, one string each (the glyph characters lie outside 16 bits).
std::vector<QString> charactersOf(const QString& s) {
  std::vector<QString> out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const qsizetype n = s.at(i).isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
    out.push_back(s.mid(i, n));
    i += n - 1;
  }
  return out;
}

// Text drawn as Scene draws a caption: a prepared static text from a point.
void drawStatic(QPainter& p, const QFont& font, const QString& s, QPointF at) {
  QStaticText t(s);
  t.setTextFormat(Qt::PlainText);
  t.prepare(QTransform(), font);
  p.setFont(font);
  p.drawStaticText(at, t);
}

// A jellyfish glyph as Scene shows it: from the glyph sheet, or drawn where the sheet has none.
QBitmap jellyGlyph(const layout::LabelLook& look, std::string_view glyph, int pixels) {
  QBitmap bits = assets::sheetGlyph(glyph, pixels);
  if (bits.isNull()) bits = assets::drawGlyph(window::fontOf(qs(look.family), pixels, look.bold), glyph);
  return bits;
}

// A picture of coverage: an alpha byte per pixel and where its box lies from the glyph's origin.
struct Cropped {
  int dx = 0, dy = 0, width = 0, height = 0;
  std::string bytes;
  friend bool operator==(const Cropped&, const Cropped&) = default;
};

// One character's coverage, drawn on its own with its pen fraction 64ths of a pixel right of a whole pixel.
Cropped drawAlone(const QFont& font, const QString& ch, int fraction) {
  const int margin = font.pixelSize() + 8;
  QImage img(margin * 4, margin * 4, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setPen(Qt::white);
    drawStatic(p, font, ch, QPointF(margin + fraction / 64.0, margin));
  }
  int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (qAlpha(img.pixel(x, y))) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  if (x0 == 0 || y0 == 0 || x1 == img.width() - 1 || y1 == img.height() - 1)
    throw BakeError("a glyph of " + utf8(ch) + " reaches the edge of the picture it is drawn in");
  Cropped c{x0 - margin, y0 - margin, x1 - x0 + 1, y1 - y0 + 1, {}};
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) c.bytes.push_back(static_cast<char>(qAlpha(img.pixel(x, y))));
  return c;
}

// Pixels of a QImage and of an RGBA canvas compared; the first difference described, or empty.
std::string difference(const QImage& qt, const std::vector<uint8_t>& rgba) {
  for (int y = 0; y < qt.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
    for (int x = 0; x < qt.width(); ++x) {
      const uint8_t* m = &rgba[(static_cast<std::size_t>(y) * qt.width() + x) * 4];
      const QRgb q = line[x];
      if (qRed(q) != m[0] || qGreen(q) != m[1] || qBlue(q) != m[2]) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "at %d,%d Qt drew %d,%d,%d and the sheet paints %d,%d,%d", x, y,
                      qRed(q), qGreen(q), qBlue(q), m[0], m[1], m[2]);
        return buf;
      }
    }
  }
  return {};
}

std::vector<uint8_t> rgbaOf(const QImage& img) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<std::size_t>(img.width()) * img.height() * 4);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb q = img.pixel(x, y);
      out.insert(out.end(), {static_cast<uint8_t>(qRed(q)), static_cast<uint8_t>(qGreen(q)),
                             static_cast<uint8_t>(qBlue(q)), 255});
    }
  return out;
}

// What lies below a label in the check: its background, or noise where it has none, so that every
// blend is tried against many colours.
QImage below(const layout::LabelLook& look, int width, int height, uint32_t seed) {
  QImage img(width, height, QImage::Format_RGB32);
  if (look.background) {
    img.fill(window::qColour(*look.background));
  } else {
    QRandomGenerator noise(seed);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) img.setPixel(x, y, 0xFF000000u | noise.generate());
  }
  return img;
}

class TextBaker {
 public:
  // A caption laid out by Qt once, each of its glyphs drawn at the fraction the layout puts it.
  void addCaption(const layout::LabelLook& look, std::string_view caption) {
    const QFont font = fontOfLook(look);
    const QString s = qs(caption);
    QTextLayout lay(s, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    lay.setTextOption(option);
    lay.beginLayout();
    lay.createLine();
    lay.endLayout();
    text::Caption c{keyOf(look), keep(caption), static_cast<uint16_t>(placed_.size()), 0};
    qsizetype at = 0;
    for (const QString& ch : charactersOf(s)) {
      const QList<QGlyphRun> runs = lay.glyphRuns(static_cast<int>(at), static_cast<int>(ch.size()));
      at += ch.size();
      if (runs.empty()) continue;  // nothing to draw
      if (runs.size() != 1 || runs[0].glyphIndexes().size() != 1)
        throw BakeError("\"" + std::string(caption) + "\" does not lay out one glyph to a character");
      const int pen = toSixtyFourths(runs[0].positions()[0].x(), caption);
      placed_.push_back({coverageOf(drawAlone(font, ch, pen & 63)), static_cast<int16_t>(pen >> 6)});
    }
    c.count = static_cast<uint16_t>(placed_.size() - c.first);
    captions_.push_back(c);
  }

  // A face for texts made of these characters: advances and the coverage at each phase, and where
  // Qt snaps each fraction of a pen position to.
  void addFace(const layout::LabelLook& look, const std::vector<std::string>& texts) {
    const QFont font = fontOfLook(look);
    std::set<QString> seen;
    for (const std::string& t : texts)
      for (const QString& ch : charactersOf(qs(t))) seen.insert(ch);
    text::Face face{keyOf(look), static_cast<uint16_t>(faceChars_.size()), 0};
    const QFontMetricsF metrics(font);
    for (const QString& ch : seen) {
      text::FaceChar c{keep(utf8(ch)), toSixtyFourths(metrics.horizontalAdvance(ch), utf8(ch)), {}};
      std::array<Cropped, text::kPhases> phases;
      for (int p = 0; p < text::kPhases; ++p) {
        phases[p] = drawAlone(font, ch, p * 64 / text::kPhases);
        c.coverage[p] = coverageOf(phases[p]);
      }
      learnSnaps(font, ch, phases);
      faceChars_.push_back(c);
    }
    face.count = static_cast<uint16_t>(faceChars_.size() - face.first);
    faces_.push_back(face);
    settleSnaps();
  }

  // The jellyfish glyphs at every size on the window's glyph sheet, cropped to their inked pixels.
  void addJellies(const layout::LabelLook& look) {
    for (std::string_view glyph : assets::kSheetGlyphs) {
      jellyCaptions_.push_back(glyph);
      for (int pixels = 1; pixels <= assets::kSheetLargest; ++pixels) {
        const QImage img = jellyGlyph(look, glyph, pixels).toImage().convertToFormat(QImage::Format_Mono);
        if (img.width() >= text::kSameEdges)
          throw BakeError("a jellyfish glyph is too wide for a row's edges to fit in bytes");
        int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < img.height(); ++y)
          for (int x = 0; x < img.width(); ++x)
            if (img.pixelIndex(x, y) == 1) {
              x0 = std::min(x0, x), x1 = std::max(x1, x);
              y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        text::Bits b{};
        if (x1 >= 0) {
          b = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<uint16_t>(x1 - x0 + 1),
               static_cast<uint16_t>(y1 - y0 + 1), static_cast<uint32_t>(glyphEdges_.size())};
          std::vector<int> above;
          for (int y = y0; y <= y1; ++y) {
            std::vector<int> edges;  // where ink starts and stops, from the box's left
            for (int x = x0; x <= x1 + 1; ++x)
              if ((x <= x1 && img.pixelIndex(x, y) == 1) != (edges.size() % 2 == 1)) edges.push_back(x - x0);
            pushRow(edges, above);
            above = std::move(edges);
          }
        }
        jellyBits_.push_back(b);
      }
    }
  }

  text::Sheet sheet() const {
    return {coverages_,     coverageBytes_,        placed_,    captions_,  faceChars_, faces_, snaps_,
            jellyCaptions_, assets::kSheetLargest, jellyBits_, glyphEdges_};
  }

  void write(std::ostream& out) const;

  // The glyphs' edges as the sheet holds them, checked to unpack to themselves.
  std::vector<uint8_t> packedEdges() const {
    std::vector<uint8_t> packed = packing::packEdges(jellyBits_, glyphEdges_, assets::kSheetLargest);
    if (packing::unpackEdges(jellyBits_, packed, assets::kSheetLargest) != glyphEdges_)
      throw BakeError("the jellyfish glyphs' edges do not unpack to themselves");
    return packed;
  }

 private:
  static text::FontKey keyOf(const layout::LabelLook& look) {
    return {look.family, static_cast<int16_t>(look.pixels), look.bold};
  }

  // A length in pixels as Qt keeps it, in 64ths.
  static int32_t toSixtyFourths(qreal pixels, std::string_view what) {
    const double v = pixels * 64;
    if (std::fabs(v - std::round(v)) > 1e-6)
      throw BakeError("a position in \"" + std::string(what) +
                      "\" is not a whole number of 64ths of a pixel");
    return static_cast<int32_t>(std::lround(v));
  }

  std::string_view keep(std::string_view s) { return strings_.emplace_back(s); }

  uint16_t coverageOf(const Cropped& c) {
    std::string key =
        std::to_string(c.dx) + ',' + std::to_string(c.dy) + ',' + std::to_string(c.width) + ',' + c.bytes;
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    const auto index = static_cast<uint16_t>(coverages_.size());
    coverages_.push_back({static_cast<int16_t>(c.dx), static_cast<int16_t>(c.dy),
                          static_cast<uint16_t>(c.width), static_cast<uint16_t>(c.height),
                          static_cast<uint32_t>(coverageBytes_.size())});
    coverageBytes_.insert(coverageBytes_.end(), c.bytes.begin(), c.bytes.end());
    known_.emplace(std::move(key), index);
    return index;
  }

  // Which phases, moved by which whole pixels, draw the character as it is drawn at each fraction of
  // a pen position: what every character of the face agrees on is kept.
  void learnSnaps(const QFont& font, const QString& ch, const std::array<Cropped, text::kPhases>& phases) {
    for (int f = 0; f < 64; ++f) {
      const Cropped c = drawAlone(font, ch, f);
      uint32_t fits = 0;  // bit carry * kPhases + phase
      for (int carry = 0; carry <= 1; ++carry)
        for (int p = 0; p < text::kPhases; ++p) {
          Cropped moved = phases[p];
          moved.dx += moved.width ? carry : 0;
          if (moved == c) fits |= 1u << (carry * text::kPhases + p);
        }
      snapFits_[f] &= fits;
      if (!snapFits_[f])
        throw BakeError(utf8(ch) + " at " + std::to_string(f) + "/64 of a pixel is drawn unlike any of " +
                        std::to_string(text::kPhases) + " phases, or snaps unlike the other characters");
    }
  }

  void settleSnaps() {
    for (int f = 0; f < 64; ++f) {
      const int fit = std::countr_zero(snapFits_[f]);
      snaps_[f] = {static_cast<uint8_t>(fit / text::kPhases), static_cast<uint8_t>(fit % text::kPhases)};
    }
  }

  // A row as steps from the row above where it has as many edges, else as its own columns.
  void pushRow(const std::vector<int>& edges, const std::vector<int>& above) {
    if (edges.size() > static_cast<std::size_t>(text::kMostEdges))
      throw BakeError("a jellyfish glyph has a row of more than " + std::to_string(text::kMostEdges) +
                      " edges");
    if (edges.size() == above.size() && !edges.empty()) {
      glyphEdges_.push_back(text::kSameEdges);
      for (std::size_t k = 0; k < edges.size(); ++k)
        glyphEdges_.push_back(static_cast<uint8_t>(edges[k] - above[k]));
    } else {
      glyphEdges_.push_back(static_cast<uint8_t>(edges.size()));
      for (int e : edges) glyphEdges_.push_back(static_cast<uint8_t>(e));
    }
  }

  std::deque<std::string> strings_;  // what the tables' texts point into
  std::map<std::string, uint16_t> known_;
  std::vector<text::Coverage> coverages_;
  std::vector<uint8_t> coverageBytes_;
  std::vector<text::Placed> placed_;
  std::vector<text::Caption> captions_;
  std::vector<text::FaceChar> faceChars_;
  std::vector<text::Face> faces_;
  std::array<text::Snap, 64> snaps_{};
  std::array<uint32_t, 64> snapFits_ = [] {
    std::array<uint32_t, 64> all;
    all.fill(~0u);
    return all;
  }();
  std::vector<std::string_view> jellyCaptions_;
  std::vector<text::Bits> jellyBits_;
  std::vector<uint8_t> glyphEdges_;
};

// Bytes as a string literal: printable ASCII as it is, the rest as three-digit octal escapes.
std::string literal(std::string_view bytes) {
  std::string out = "\"";
  std::size_t lineStart = 0;
  for (unsigned char b : bytes) {
    if (out.size() - lineStart > 100) {
      out += "\"\n    \"";
      lineStart = out.size();
    }
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?') {
      out += static_cast<char>(b);
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", b);
      out += esc;
    }
  }
  return out + '"';
}

std::string literal(std::span<const uint8_t> bytes) {
  return literal(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string fontKey(const text::FontKey& k) {
  return "{" + literal(k.family) + "sv, " + std::to_string(k.pixels) + ", " + (k.bold ? "true" : "false") +
         "}";
}

// Cropped boxes (coverages, bit pictures) as initializers, six to a line.
template <class Box>
std::string boxes(const std::vector<Box>& all) {
  std::string out;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Box& b = all[i];
    out += (i % 6 ? " {" : "\n    {") + std::to_string(b.dx) + ", " + std::to_string(b.dy) + ", " +
           std::to_string(b.width) + ", " + std::to_string(b.height) + ", " + std::to_string(b.at) + "},";
  }
  return out;
}

void TextBaker::write(std::ostream& out) const {
  out << opening("The labels' texts as the window's Qt draws them");
  out << "#include <string_view>\n\n"
         "#include \"frame/sheet_packing.h\"\n"
         "#include \"frame/text_sheet.h\"\n\n"
         "namespace pirunamo::frame::text {\n"
         "namespace {\n\n"
         "using namespace std::string_view_literals;\n\n";
  out << "const Coverage kCoverages[] = {" << boxes(coverages_)
      << "\n};\n\nconst char kCoverageBytes[] =\n    " << literal(coverageBytes_) << ";\n\n";
  out << "const Placed kPlaced[] = {";
  for (std::size_t i = 0; i < placed_.size(); ++i)
    out << (i % 10 ? " " : "\n    ") << '{' << placed_[i].coverage << ", " << placed_[i].x << "},";
  out << "\n};\n\nconst Caption kCaptions[] = {\n";
  for (const text::Caption& c : captions_)
    out << "    {" << fontKey(c.font) << ", " << literal(c.text) << "sv, " << c.first << ", " << c.count
        << "},\n";
  out << "};\n\nconst FaceChar kFaceChars[] = {\n";
  for (const text::FaceChar& c : faceChars_) {
    out << "    {" << literal(c.utf8) << "sv, " << c.advance << ", {";
    for (int p = 0; p < text::kPhases; ++p) out << (p ? ", " : "") << c.coverage[p];
    out << "}},\n";
  }
  out << "};\n\nconst Face kFaces[] = {\n";
  for (const text::Face& f : faces_)
    out << "    {" << fontKey(f.font) << ", " << f.first << ", " << f.count << "},\n";
  out << "};\n\nconst Snap kSnaps[64] = {";
  for (int f = 0; f < 64; ++f)
    out << (f % 16 ? " " : "\n    ") << '{' << int{snaps_[f].carry} << ", " << int{snaps_[f].phase} << "},";
  out << "\n};\n\nconst std::string_view kJellyCaptions[] = {";
  for (std::string_view c : jellyCaptions_) out << literal(c) << "sv, ";
  out << "};\n\nconst Bits kJellyBits[] = {" << boxes(jellyBits_)
      << "\n};\n\nconst char kPackedEdges[] =\n    " << literal(packedEdges()) << ";\n\n";
  out << "template <std::size_t N>\n"
         "std::span<const uint8_t> bytesOf(const char (&s)[N]) {\n"
         "  return {reinterpret_cast<const uint8_t*>(s), N - 1};  // the literal's closing NUL left out\n"
         "}\n\n"
         "}  // namespace\n\n"
         "std::span<const Coverage> coverages() { return kCoverages; }\n"
         "std::span<const uint8_t> coverageBytes() { return bytesOf(kCoverageBytes); }\n"
         "std::span<const Placed> placed() { return kPlaced; }\n"
         "std::span<const Caption> captions() { return kCaptions; }\n"
         "std::span<const FaceChar> faceChars() { return kFaceChars; }\n"
         "std::span<const Face> faces() { return kFaces; }\n"
         "std::span<const Snap, 64> snaps() { return kSnaps; }\n"
         "std::span<const std::string_view> jellyCaptions() { return kJellyCaptions; }\n"
         "int jellyLargest() { return "
      << assets::kSheetLargest
      << "; }\n"
         "std::span<const Bits> jellyBits() { return kJellyBits; }\n"
         "std::span<const uint8_t> glyphEdges(int pixels) {\n"
         "  static packing::EdgeUnpacker edges(kJellyBits, bytesOf(kPackedEdges), "
      << assets::kSheetLargest
      << ");\n"
         "  return edges.upTo(pixels);\n"
         "}\n\n"
         "}  // namespace pirunamo::frame::text\n";
}

// The label of the layout's stack that is this one of the playfield.
const layout::DrawnObject& objectOf(const std::vector<layout::DrawnObject>& stack, const Label& label) {
  for (const layout::DrawnObject& o : stack)
    if (o.label == &label) return o;
  throw BakeError("a label is missing from the layout's stack");
}

// Qt's drawing of a caption in its label against the sheet's painting of it.
void checkCaption(const text::Sheet& sheet, const layout::DrawnObject& o, std::string_view caption,
                  uint32_t seed) {
  const layout::PixelRect r = o.pixels();
  const text::FontKey key{o.look.family, static_cast<int16_t>(o.look.pixels), o.look.bold};
  QImage qt = below(o.look, r.width, r.height, seed);
  std::vector<uint8_t> ours = rgbaOf(qt);
  {
    QPainter p(&qt);
    p.setClipRect(QRect(0, 0, r.width, r.height));
    p.setPen(window::qColour(o.look.text));
    drawStatic(p, fontOfLook(o.look), qs(caption), QPointF(0, 0));
  }
  if (!text::paintText(sheet, {ours, r.width, r.height}, key, caption, {0, 0, r.width, r.height},
                       o.look.text))
    throw BakeError("the sheet cannot lay out \"" + std::string(caption) + "\"");
  if (const std::string d = difference(qt, ours); !d.empty())
    throw BakeError("\"" + std::string(caption) + "\" differs from Qt's drawing " + d);
}

// Qt's drawing of each jellyfish glyph bitmap in the pen's colour against the sheet's.
void checkJellies(const text::Sheet& sheet, const layout::DrawnObject& o) {
  uint32_t seed = 1;
  for (std::string_view glyph : assets::kSheetGlyphs)
    for (int pixels = 1; pixels <= assets::kSheetLargest; ++pixels) {
      const QBitmap bits = jellyGlyph(o.look, glyph, pixels);
      layout::LabelLook noisy = o.look;
      noisy.background.reset();
      QImage qt = below(noisy, pixels + 4, pixels + 4, seed++);
      std::vector<uint8_t> ours = rgbaOf(qt);
      {
        QPainter p(&qt);
        p.setPen(window::qColour(o.look.text));
        p.setBackgroundMode(Qt::TransparentMode);
        p.drawPixmap(QPoint(2, 2), bits);
      }
      if (!text::paintJelly(sheet, {ours, qt.width(), qt.height()}, glyph, pixels, 2, 2, o.look.text))
        throw BakeError("the sheet has no jellyfish glyph at " + std::to_string(pixels) + " pixels");
      if (const std::string d = difference(qt, ours); !d.empty())
        throw BakeError("a jellyfish glyph at " + std::to_string(pixels) +
                        " pixels differs from Qt's drawing " + d);
    }
}

}  // namespace

std::optional<std::string> bakeText() {
  try {
    Playfield field;
    const Label credit = layout::creditLine();
    const std::vector<layout::DrawnObject> stack = layout::stackOf(field, credit);
    const layout::DrawnObject& creditLabel = objectOf(stack, credit);
    const layout::DrawnObject& result = objectOf(stack, field.lblLabel1);
    const layout::DrawnObject& before = objectOf(stack, field.lblLabel2);
    const layout::DrawnObject& time = objectOf(stack, field.lblTime);
    const layout::DrawnObject& jelly = objectOf(stack, field.Label2[0]);

    std::vector<std::string> times;
    for (int s = 0; s < kSecondsPerDay; ++s)
      times.push_back(elapsedText(static_cast<double>(s) / kSecondsPerDay));

    TextBaker baker;
    baker.addCaption(creditLabel.look, credit.Caption);
    for (std::string_view m : kResultMessages) baker.addCaption(result.look, m);
    baker.addCaption(before.look, field.lblLabel2.Caption);
    baker.addFace(time.look, times);
    baker.addJellies(jelly.look);
    const text::Sheet sheet = baker.sheet();

    uint32_t seed = 1;
    for (int k = 0; k < 4; ++k) checkCaption(sheet, creditLabel, credit.Caption, seed++);
    for (std::string_view m : kResultMessages) checkCaption(sheet, result, m, seed++);
    checkCaption(sheet, before, field.lblLabel2.Caption, seed++);
    for (const std::string& t : times) checkCaption(sheet, time, t, seed++);
    checkJellies(sheet, jelly);

    std::ostringstream out;
    baker.write(out);
    return std::move(out).str();
  } catch (const BakeError& e) {
    std::fprintf(stderr, "pirunamo-bake: the text sheet: %s\n", e.what());
    return std::nullopt;
  }
}

}  // namespace pirunamo::bake
