/*
 * Gives the window its pictures and its glyph font from resources built into the program.
 * picture() looks an object's name up in a table, and load() then decodes the source file,
 * converts its pixel format and turns it, in that order. glyphFontFamily() registers the font with
 * Qt and remembers its family name. Both call init() first, so their callers need not.
 */
#include "assets/assets.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <mutex>

// Kept outside the namespaces because Q_INIT_RESOURCE declares a function where it is used, and
// inside a namespace that name would not link.
static void initResources() { Q_INIT_RESOURCE(pirunamo_art); }

namespace pirunamo::assets {
namespace {

enum class Turn { None, MirrorLR, FlipTB, MirrorAndFlip, Clockwise, ClockwiseFlipTB };

struct Entry {
  std::string_view object;
  const char* file;  // under :/pirunamo/pictures/
  Turn turn;
};

// Each object's picture: a drawn source file, or an exact pixel copy of one turned or mirrored.
constexpr Entry kEntries[] = {
    {"imgLurro", "mermaid_left_0", Turn::None},
    {"imgLFLurro(0)", "mermaid_left_0", Turn::None},
    {"imgLFLurro(1)", "mermaid_left_1", Turn::None},
    {"imgRGLurro(0)", "mermaid_left_0", Turn::MirrorLR},
    {"imgRGLurro(1)", "mermaid_left_1", Turn::MirrorLR},
    {"imgUPLurro(0)", "mermaid_up_0", Turn::None},
    {"imgUPLurro(1)", "mermaid_up_1", Turn::None},
    {"imgUPLurro(2)", "mermaid_up_0", Turn::MirrorLR},
    {"imgUPLurro(3)", "mermaid_up_1", Turn::MirrorLR},
    {"imgDWLurro(0)", "mermaid_up_0", Turn::FlipTB},
    {"imgDWLurro(1)", "mermaid_up_1", Turn::FlipTB},
    {"imgDWLurro(2)", "mermaid_up_0", Turn::MirrorAndFlip},
    {"imgDWLurro(3)", "mermaid_up_1", Turn::MirrorAndFlip},
    {"Imglfuplurro(0)", "mermaid_upleft_0", Turn::None},
    {"Imglfuplurro(1)", "mermaid_upleft_1", Turn::None},
    {"Imgrguplurro(0)", "mermaid_upleft_0", Turn::MirrorLR},
    {"Imgrguplurro(1)", "mermaid_upleft_1", Turn::MirrorLR},
    {"Imglfdownlurro(0)", "mermaid_downleft_0", Turn::None},
    {"Imglfdownlurro(1)", "mermaid_downleft_1", Turn::None},
    {"Imgrgdownlurro(0)", "mermaid_downleft_0", Turn::MirrorLR},
    {"Imgrgdownlurro(1)", "mermaid_downleft_1", Turn::MirrorLR},
    {"imgyarillurro", "mermaid_armed", Turn::None},
    {"Picture1(0)", "spear", Turn::None},
    {"Picture1(1)", "spear", Turn::None},
    {"Picture1(2)", "spear", Turn::MirrorLR},
    {"Picture1(3)", "spear", Turn::ClockwiseFlipTB},
    {"Picture1(4)", "spear", Turn::Clockwise},
    {"background", "background", Turn::None},
    {"emblem", "emblem", Turn::None},
    {"icon", "icon", Turn::None},
    {"icon48", "icon48", Turn::None},
    {"cursor", "cursor", Turn::None},
};

// A quarter turn clockwise, pixel for pixel: what pointed right points down.
QImage turnClockwise(const QImage& src) {
  QImage dst(src.height(), src.width(), src.format());
  // Source (x, y) goes to (height - 1 - y, x): in the 54 by 7 spear, the right end (53, 3) lands
  // at (3, 53), the bottom.
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) dst.setPixel(src.height() - 1 - y, x, src.pixel(x, y));
  return dst;
}

QImage load(const Entry& e) {
  // The format named, so that the reader need not sniff the data for it.
  QImage img(QStringLiteral(":/pirunamo/pictures/%1.xpm").arg(QLatin1String(e.file)), "XPM");
  if (img.isNull()) return img;
  const std::string_view f = e.file;
  // ARGB32 keeps the alpha of the icons and the cursor, while RGB32 makes the others opaque. The
  // emblem alone becomes an indexed image, and it must keep Turn::None or a plain mirror:
  // turnClockwise() passes colours to setPixel(), which expects a palette index on such an image.
  if (f == "emblem")
    img = img.convertToFormat(QImage::Format_Indexed8);
  else if (f == "icon" || f == "icon48" || f == "cursor")
    img = img.convertToFormat(QImage::Format_ARGB32);
  else
    img = img.convertToFormat(QImage::Format_RGB32);
  switch (e.turn) {
    case Turn::None: return img;
    case Turn::MirrorLR: return img.mirrored(true, false);
    case Turn::FlipTB: return img.mirrored(false, true);
    case Turn::MirrorAndFlip: return img.mirrored(true, true);
    case Turn::Clockwise: return turnClockwise(img);
    // The flip comes after the turn: what pointed right points down, then up. Flipping first would
    // leave it pointing down.
    case Turn::ClockwiseFlipTB: return turnClockwise(img).mirrored(false, true);
  }
  return img;
}

std::mutex gMutex;

}  // namespace

void init() {
  static std::once_flag once;
  std::call_once(once, initResources);
}

QImage picture(std::string_view objectName) {
  init();
  // Decoded on each call and not kept: the window keeps the pixmaps it draws, and a second copy of
  // every picture would only cost memory.
  for (const Entry& e : kEntries)
    if (e.object == objectName) return load(e);
  // An unknown name gives a null image, as does a picture that cannot be decoded, so isNull()
  // covers both cases.
  return {};
}

QString glyphFontFamily() {
  init();
  std::lock_guard lock(gMutex);
  static QString family;
  // Fonts can be registered only once the application object exists, so an earlier call returns an
  // empty name and a later one tries again. A failed load also leaves the name empty and is
  // retried, while a success is kept and the font is not registered twice. The lock keeps two
  // threads from doing this at the same time.
  if (family.isEmpty() && QGuiApplication::instance()) {
    QFile f(QStringLiteral(":/pirunamo/font/kurage.ttf"));
    if (f.open(QIODevice::ReadOnly)) {
      const int id = QFontDatabase::addApplicationFontFromData(f.readAll());
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) family = families.first();
    }
  }
  return family;
}

}  // namespace pirunamo::assets
