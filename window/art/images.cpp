#include "window/art/images.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <mutex>

#include "art/pictures.h"

static void initResources() { Q_INIT_RESOURCE(pirunamo_art); }

namespace pirunamo::assets {
namespace {

std::mutex gMutex;

}  // namespace

void init() {
  static std::once_flag once;
  std::call_once(once, initResources);
}

QImage picture(std::string_view objectName) {
  init();
  const art::PictureFile* p = art::pictureOf(objectName);
  if (!p) return {};
  // Decoded on each call and not kept: the window keeps the pixmaps it draws, and a second copy of
  // every picture would only cost memory. The format named, so that the reader need not sniff for it.
  const QImage img(QStringLiteral(":/pirunamo/pictures/") +
                       QLatin1String(p->file.data(), static_cast<qsizetype>(p->file.size())),
                   "PNG");
  switch (p->backing) {
    case art::Backing::Sea: return img.convertToFormat(QImage::Format_RGB32);
    case art::Backing::White: return img.convertToFormat(QImage::Format_Indexed8);
    case art::Backing::Transparent: return img.convertToFormat(QImage::Format_ARGB32);
  }
  return img;
}

QString glyphFontFamily() {
  init();
  std::lock_guard lock(gMutex);
  static QString family;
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
