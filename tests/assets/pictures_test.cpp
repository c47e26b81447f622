#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <string>

#include "assets/assets.h"
#include "rules/picture.h"
#include "rules/playfield.h"

namespace {

using pirunamo::assets::picture;
const QRgb kSea = qRgb(64, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

QImage pic(std::string_view name) { return picture(name); }

std::vector<std::string> mermaidNames() {
  std::vector<std::string> names{"imgLurro"};
  for (const auto& d : pirunamo::imagePictures()) names.emplace_back(d.source);
  return names;
}

TEST(Pictures, ImagePicturesHaveTheSizesTheRulesGive) {
  for (const auto& d : pirunamo::imagePictures()) {
    const QImage img = pic(d.source);
    ASSERT_FALSE(img.isNull()) << d.source;
    EXPECT_EQ(img.width(), d.widthPx) << d.source;
    EXPECT_EQ(img.height(), d.heightPx) << d.source;
  }
  EXPECT_EQ(pic("imgLurro"), pic("imgLFLurro(0)"));
}

TEST(Pictures, SpearPicturesFillTheirBoxes) {
  const pirunamo::Playfield field{};
  for (int k = 0; k < 5; ++k) {
    const QImage img = pic("Picture1(" + std::to_string(k) + ")");
    EXPECT_EQ(img.width() * pirunamo::kTwipsPerPixel, field.Picture1[k].Width) << k;
    EXPECT_EQ(img.height() * pirunamo::kTwipsPerPixel, field.Picture1[k].Height) << k;
  }
}

TEST(Pictures, WindowPicturesHaveTheirSizes) {
  const struct {
    const char* name;
    int w, h;
  } cases[] = {{"background", 380, 280}, {"emblem", 88, 79}, {"icon", 32, 32}, {"icon48", 48, 48}, {"cursor", 32, 32}};
  for (const auto& c : cases) {
    EXPECT_EQ(pic(c.name).size(), QSize(c.w, c.h)) << c.name;
  }
}

TEST(Pictures, UnknownNamesGiveNullImages) {
  EXPECT_TRUE(pic("imgLFLurro(2)").isNull());
  EXPECT_TRUE(pic("").isNull());
  EXPECT_TRUE(pic("imglurro").isNull());
}

TEST(Pictures, SpritesAndSpearsAreOpaque) {
  std::vector<std::string> names = mermaidNames();
  for (int k = 0; k < 5; ++k) names.push_back("Picture1(" + std::to_string(k) + ")");
  for (const std::string& name : names) EXPECT_FALSE(pic(name).hasAlphaChannel()) << name;
}

// The mermaid never touches her picture's edge, so over open water she shows no box.
TEST(Pictures, MermaidPicturesHaveASeaBorder) {
  for (const std::string& name : mermaidNames()) {
    const QImage img = pic(name);
    for (int x = 0; x < img.width(); ++x) {
      EXPECT_EQ(img.pixel(x, 0), kSea) << name << " top " << x;
      EXPECT_EQ(img.pixel(x, img.height() - 1), kSea) << name << " bottom " << x;
    }
    for (int y = 0; y < img.height(); ++y) {
      EXPECT_EQ(img.pixel(0, y), kSea) << name << " left " << y;
      EXPECT_EQ(img.pixel(img.width() - 1, y), kSea) << name << " right " << y;
    }
  }
}

// The turned copies, checked pixel for pixel against their sources.
QImage mirrorLR(const QImage& s) {
  QImage d(s.size(), QImage::Format_RGB32);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) d.setPixel(s.width() - 1 - x, y, s.pixel(x, y));
  return d;
}
QImage flipTB(const QImage& s) {
  QImage d(s.size(), QImage::Format_RGB32);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) d.setPixel(x, s.height() - 1 - y, s.pixel(x, y));
  return d;
}
QImage rgb(const QImage& s) { return s.convertToFormat(QImage::Format_RGB32); }

TEST(Pictures, MirroredAndFlippedPicturesAreExactCopies) {
  const struct {
    const char* copy;
    const char* source;
    QImage (*how)(const QImage&);
  } cases[] = {
      {"imgRGLurro(0)", "imgLFLurro(0)", mirrorLR},
      {"imgRGLurro(1)", "imgLFLurro(1)", mirrorLR},
      {"imgUPLurro(2)", "imgUPLurro(0)", mirrorLR},
      {"imgUPLurro(3)", "imgUPLurro(1)", mirrorLR},
      {"imgDWLurro(0)", "imgUPLurro(0)", flipTB},
      {"imgDWLurro(1)", "imgUPLurro(1)", flipTB},
      {"imgDWLurro(2)", "imgUPLurro(2)", flipTB},
      {"imgDWLurro(3)", "imgUPLurro(3)", flipTB},
      {"Imgrguplurro(0)", "Imglfuplurro(0)", mirrorLR},
      {"Imgrguplurro(1)", "Imglfuplurro(1)", mirrorLR},
      {"Imgrgdownlurro(0)", "Imglfdownlurro(0)", mirrorLR},
      {"Imgrgdownlurro(1)", "Imglfdownlurro(1)", mirrorLR},
      {"Picture1(2)", "Picture1(0)", mirrorLR},
      {"Picture1(3)", "Picture1(4)", flipTB},
  };
  for (const auto& c : cases) EXPECT_EQ(rgb(pic(c.copy)), c.how(rgb(pic(c.source)))) << c.copy;
  EXPECT_EQ(rgb(pic("Picture1(1)")), rgb(pic("Picture1(0)")));
  EXPECT_NE(rgb(pic("imgLFLurro(0)")), rgb(pic("imgLFLurro(1)")));
}

TEST(Pictures, SpearPointingDownIsTheLevelSpearTurnedClockwise) {
  const QImage level = pic("Picture1(0)"), down = pic("Picture1(4)");
  for (int y = 0; y < level.height(); ++y)
    for (int x = 0; x < level.width(); ++x)
      ASSERT_EQ(down.pixel(level.height() - 1 - y, x), level.pixel(x, y)) << x << "," << y;
}

// Sprites with a sea border sit on open sea: the reef stays below them.
TEST(Pictures, BackgroundIsOpenSeaAboveTheReef) {
  const QImage bg = pic("background");
  bool reef = false;
  for (int y = 0; y < bg.height(); ++y)
    for (int x = 0; x < bg.width(); ++x) {
      if (y < 192) {
        ASSERT_EQ(bg.pixel(x, y), kSea) << x << "," << y;
      }
      reef = reef || bg.pixel(x, y) != kSea;
    }
  EXPECT_TRUE(reef);
}

TEST(Pictures, EmblemIsAPalettePictureOnWhite) {
  const QImage e = pic("emblem");
  EXPECT_EQ(e.format(), QImage::Format_Indexed8);
  EXPECT_LE(e.colorCount(), 256);
  for (int x = 0; x < e.width(); ++x) EXPECT_EQ(e.pixel(x, 0), kWhite) << x;
}

TEST(Pictures, IconAndCursorAreTransparentBeyondTheirDrawing) {
  const QImage icon = pic("icon"), cursor = pic("cursor");
  ASSERT_TRUE(icon.hasAlphaChannel());
  ASSERT_TRUE(cursor.hasAlphaChannel());
  const QSet<QRgb> starColours{qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 0, 0), qRgb(0, 255, 0),
                               qRgb(192, 192, 192)};
  int iconInk = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const QRgb c = icon.pixel(x, y);
      EXPECT_TRUE(qAlpha(c) == 0 || c == qRgb(255, 0, 0)) << "icon " << x << "," << y;
      iconInk += qAlpha(c) != 0;
      const QRgb k = cursor.pixel(x, y);
      EXPECT_TRUE(qAlpha(k) == 0 || starColours.contains(k)) << "cursor " << x << "," << y;
      if (x >= 22 || y >= 22) {
        EXPECT_EQ(qAlpha(k), 0) << "cursor " << x << "," << y;
      }
    }
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_GT(iconInk, 80);
  EXPECT_EQ(qAlpha(cursor.pixel(0, 0)), 255);  // the hotspot is the tip of an arm
  EXPECT_EQ(qAlpha(cursor.pixel(31, 31)), 0);
}

// The desktop icons as the build writes them: from 32 px up, the seal's strokes are side / 32 pixels
// thick, rounded up; a thicker block of ink is strokes run together into a blob.
TEST(Pictures, DesktopIconsKeepTheSealsStrokesThin) {
  for (const int side : {32, 48, 64, 128, 256}) {
    const QString file = QStringLiteral(PIRUNAMO_ICON_DIR "/hicolor/%1x%1/apps/" PIRUNAMO_APP_ID ".png").arg(side);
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
