/*
 * Checks the glyph font through Qt: that it registers under one family, maps three code points to
 * full-width glyphs, and draws them as distinct shapes in the pen's colour. The tests build their
 * fonts from the registered family at a given pixel size, and the last one renders each glyph into
 * a transparent square and counts its pixels. Qt's fonts need the GUI application that main()
 * creates before the tests run.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "window/art/images.h"

namespace {

const char32_t kGlyphs[] = {0xE009, 0xE00A, 0xE00B};

QFont glyphFont(int px) {
  QFont f(pirunamo::assets::glyphFontFamily());
  f.setPixelSize(px);
  return f;
}

// Draws one glyph in a colour onto a transparent square of its pixel size.
QImage draw(char32_t code, int px, QColor colour) {
  QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setFont(glyphFont(px));
  p.setPen(colour);
  // The length 1 is needed because code is a single character with no terminator after it.
  p.drawText(QRect(0, 0, px, px), Qt::AlignLeft | Qt::AlignTop, QString::fromUcs4(&code, 1));
  return img;
}

TEST(Glyphs, FontRegistersOnceUnderOneFamily) {
  const QString family = pirunamo::assets::glyphFontFamily();
  ASSERT_FALSE(family.isEmpty());
  EXPECT_EQ(pirunamo::assets::glyphFontFamily(), family);
  EXPECT_TRUE(QFontDatabase::families().contains(family));
}

TEST(Glyphs, FontMapsTheThreeCodePointsAsUnicode) {
  const QFontMetrics fm(glyphFont(37));
  const QRawFont raw = QRawFont::fromFont(glyphFont(37));
  ASSERT_TRUE(raw.isValid());
  EXPECT_EQ(raw.familyName(), pirunamo::assets::glyphFontFamily());
  for (char32_t code : kGlyphs) {
    EXPECT_TRUE(fm.inFontUcs4(code)) << std::hex << unsigned(code);
    EXPECT_TRUE(raw.supportsCharacter(code)) << std::hex << unsigned(code);
    EXPECT_EQ(fm.horizontalAdvance(QString::fromUcs4(&code, 1)), 37) << "full width";
  }
  // The code point right after the last glyph must be missing, so the font claims no more than its
  // three.
  EXPECT_FALSE(fm.inFontUcs4(0xE00C));
  EXPECT_EQ(fm.height(), 37);
}

TEST(Glyphs, GlyphsAreDistinctAndDrawnOnlyInTheTextColour) {
  for (int px : {11, 37, 96}) {
    QImage seen[3];
    for (int i = 0; i < 3; ++i) {
      seen[i] = draw(kGlyphs[i], px, QColor(255, 128, 0));
      int inked = 0;
      for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
          const QColor c = seen[i].pixelColor(x, y);  // un-premultiplied
          if (c.alpha() == 0) continue;
          ++inked;
          // Edge pixels are the same colour, only partly covering; rounding aside, nothing else is added.
          const int slack = c.alpha() == 255 ? 0 : 512 / c.alpha();
          // Dividing the colour by a small alpha magnifies rounding. At alpha 64 the slack is 512
          // / 64 = 8, so red may be 247 to 255; at alpha 1 it is 512 and every colour passes.
          EXPECT_NEAR(c.red(), 255, slack) << px << " " << x << "," << y;
          EXPECT_NEAR(c.green(), 128, slack) << px << " " << x << "," << y;
          EXPECT_NEAR(c.blue(), 0, slack) << px << " " << x << "," << y;
        }
      // A jellyfish covers a good part of its square but never all of it.
      EXPECT_GT(inked, px * px / 5) << px << " glyph " << i;
      // At 11 px the two bounds leave 25 to 95 inked pixels of 121.
      EXPECT_LT(inked, px * px * 4 / 5) << px << " glyph " << i;
    }
    EXPECT_NE(seen[0], seen[1]) << px;
    EXPECT_NE(seen[0], seen[2]) << px;
    EXPECT_NE(seen[1], seen[2]) << px;
  }
}

}  // namespace
