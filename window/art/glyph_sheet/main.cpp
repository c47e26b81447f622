// Draws the glyph sheet (window/art/glyphs.h) and writes it as a C++ source file:
//   pirunamo-glyph-sheet OUT.cpp
// Run on the offscreen platform with the game's fonts installed; fails when IPAPGothic is missing,
// since the jellyfish would then stand on another face's baseline.
#include <QFontDatabase>
#include <QGuiApplication>
#include <cstdio>
#include <fstream>

#include "layout/looks.h"
#include "window/art/glyphs.h"

int main(int argc, char** argv) {
  using namespace pirunamo;
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: pirunamo-glyph-sheet OUT.cpp\n", stderr);
    return 2;
  }
  // Needs the application object, since the glyph font is not registered before it exists; a list
  // of one face means that the registration failed.
  const QStringList faces = assets::gothicFaces();
  if (!QFontDatabase::hasFamily(faces.first()) || faces.size() < 2) {
    std::fprintf(stderr,
                 "pirunamo-glyph-sheet: %s or the glyph font is missing (install fonts-ipafont-gothic)\n",
                 qPrintable(faces.first()));
    return 1;
  }
  const QString gothic =
      QString::fromUtf8(layout::kGothic.data(), static_cast<qsizetype>(layout::kGothic.size()));
  QFont::insertSubstitutions(gothic, faces);

  std::string bytes;
  // This order, glyph by glyph, sizes rising, rows from the top, is what sheetOffset() counts on;
  // another order would make lookups read the wrong glyphs.
  for (std::string_view glyph : assets::kSheetGlyphs)
    for (int pixels = 1; pixels <= assets::kSheetLargest; ++pixels) {
      QFont font(gothic);
      font.setPixelSize(pixels);
      const QImage bits = assets::drawGlyph(font, glyph).toImage().convertToFormat(QImage::Format_MonoLSB);
      // QImage pads each scan line to a multiple of 4 bytes, and the sheet does not: at 11 pixels,
      // 2 bytes of the 4 are kept.
      for (int y = 0; y < pixels; ++y)
        bytes.append(reinterpret_cast<const char*>(bits.constScanLine(y)), assets::sheetRowBytes(pixels));
    }
  if (bytes.size() != static_cast<size_t>(assets::kSheetBytes)) {
    std::fputs("pirunamo-glyph-sheet: the sheet came out the wrong size\n", stderr);
    return 1;
  }

  std::ofstream out(argv[1]);
  out << "// Made by pirunamo-glyph-sheet at build time; see window/art/glyphs.h.\n"
         "#include \"window/art/glyphs.h\"\n\n"
         "namespace pirunamo::assets {\n"
         "const unsigned char kGlyphSheet[kSheetBytes] = {";
  // The inner cast keeps bytes above 127 from turning negative where char is signed; the outer one
  // prints a number and not a character.
  for (size_t i = 0; i < bytes.size(); ++i)
    out << (i % 24 ? "" : "\n ") << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  out << "\n};\n}  // namespace pirunamo::assets\n";
  // Closing first flushes the buffer, so a disk that fills up at the end shows in the check.
  out.close();
  if (!out) {
    std::fprintf(stderr, "pirunamo-glyph-sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
