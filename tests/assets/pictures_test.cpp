#include "art/pictures.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

#include "art/pixels.h"
#include "window/art/images.h"

namespace {

using pirunamo::assets::picture;
namespace art = pirunamo::art;

// Qt decodes every object's file to the pixels the build decoded, in the format its backing asks for.
TEST(Pictures, QtShowsEachObjectsFileInItsFormat) {
  for (const art::PictureFile& p : art::pictures()) {
    const QImage img = picture(p.object);
    ASSERT_EQ(img.size(), QSize(p.width, p.height)) << p.object;
    switch (p.backing) {
      case art::Backing::Sea: EXPECT_EQ(img.format(), QImage::Format_RGB32) << p.object; break;
      case art::Backing::White: EXPECT_EQ(img.format(), QImage::Format_Indexed8) << p.object; break;
      case art::Backing::Transparent: EXPECT_EQ(img.format(), QImage::Format_ARGB32) << p.object; break;
    }
    const QImage rgba = img.convertToFormat(QImage::Format_RGBA8888);
    const art::Pixels want = art::pixels(p.file);
    for (int y = 0; y < rgba.height(); ++y)
      ASSERT_EQ(std::memcmp(rgba.constScanLine(y), want.rgba.data() + 4 * y * p.width, 4 * p.width), 0)
          << p.object << " row " << y;
  }
}

TEST(Pictures, UnknownNamesGiveNullImages) {
  EXPECT_TRUE(picture("imgLFLurro(2)").isNull());
  EXPECT_TRUE(picture("").isNull());
  EXPECT_TRUE(picture("imglurro").isNull());
}

// The desktop icons as the build writes them: from 32 px up, the seal's strokes are side / 32 pixels
// thick, rounded up; a thicker block of ink is strokes run together into a blob.
TEST(Pictures, DesktopIconsKeepTheSealsStrokesThin) {
  for (const int side : {32, 48, 64, 128, 256}) {
    const QString file =
        QStringLiteral(PIRUNAMO_ICON_DIR "/hicolor/%1x%1/apps/" PIRUNAMO_APP_ID ".png").arg(side);
    const QImage icon(file);
    ASSERT_EQ(icon.size(), QSize(side, side)) << qPrintable(file);
    const int thick = (side + 31) / 32 + 1;  // a block this many pixels square is too thick
    auto inked = [&](int x, int y) { return qAlpha(icon.pixel(x, y)) != 0; };
    int blocks = 0;
    for (int y = 0; y + thick <= side; ++y)
      for (int x = 0; x + thick <= side; ++x) {
        bool all = true;
        for (int dy = 0; dy < thick && all; ++dy)
          for (int dx = 0; dx < thick && all; ++dx) all = inked(x + dx, y + dy);
        blocks += all;
      }
    EXPECT_EQ(blocks, 0) << side << " px: " << thick << " x " << thick << " blocks of ink";
  }
}

}  // namespace
