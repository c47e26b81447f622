// The picture files against their table, with no toolkit: the pixels the build decoded from them.
#include "art/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "art/pixels.h"
#include "rules/picture.h"
#include "rules/playfield.h"

namespace {

using namespace pirunamo;
using art::Backing;
using art::Pixels;
using art::Turn;
using Rgba = std::array<std::uint8_t, 4>;

// Channels are in the order red, green, blue, alpha, as at() returns them, so a comparison with
// one of these also demands an opaque pixel.
constexpr Rgba kSea{64, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kRed{255, 0, 0, 255};

Rgba at(const Pixels& p, int x, int y) {
  // Rows follow one another without padding, four bytes to a pixel: in a picture 54 wide, pixel
  // (2, 1) starts at byte 4 * (1 * 54 + 2) = 224. Nothing checks the range, so x and y must lie
  // inside the picture.
  const auto* c = p.rgba.data() + 4 * (y * p.width + x);
  return {c[0], c[1], c[2], c[3]};
}

// Where a turned copy's pixel (x, y) comes from in the drawn picture, of width w and height h.
std::pair<int, int> sourceOf(Turn turn, int x, int y, int w, int h) {
  switch (turn) {
    case Turn::None: return {x, y};
    case Turn::Mirror: return {w - 1 - x, y};
    case Turn::Flip: return {x, h - 1 - y};
    case Turn::MirrorAndFlip: return {w - 1 - x, h - 1 - y};
    case Turn::Clockwise: return {y, h - 1 - x};  // the copy's column x is the source's row h - 1 - x
    // For a drawn picture of 54 x 7 the copy is 7 x 54: its pixel (0, 0) comes from (53, 6) and
    // its pixel (6, 53) from (0, 0).
    case Turn::ClockwiseAndFlip: return {w - 1 - y, h - 1 - x};
  }
  // Reached only for a value that no case names; without it such a value would run off the
  // function's end.
  return {x, y};
}

TEST(Art, EveryObjectNamesAFileOfItsSizeAndEveryFileIsShown) {
  std::set<std::string_view> objects, shown;
  for (const art::PictureFile& p : art::pictures()) {
    EXPECT_TRUE(objects.insert(p.object).second) << "twice: " << p.object;
    // Compares addresses: the lookup must give back this very row of the table, not an equal one.
    EXPECT_EQ(art::pictureOf(p.object), &p);
    const Pixels file = art::pixels(p.file);
    EXPECT_EQ(file.width, p.width) << p.object;
    EXPECT_EQ(file.height, p.height) << p.object;
    EXPECT_EQ(file.rgba.size(), size_t(4) * p.width * p.height) << p.object;
    EXPECT_FALSE(art::pixels(p.drawn).rgba.empty()) << p.object << ": no " << p.drawn;
    // A picture that isn't turned is its own drawn file, and a turned one must name a different
    // file.
    EXPECT_EQ(p.turn == Turn::None, p.drawn == p.file) << p.object;
    shown.insert(p.file);
  }
  // The reverse check: each decoded file must be some object's own file. Being named only as the
  // drawn source of a turned copy doesn't count.
  for (const Pixels& file : art::allPixels())
    EXPECT_TRUE(shown.contains(file.file)) << "unused: " << file.file;
  // Two objects may share one file, which is why repeated files, unlike repeated objects, pass the
  // loop above.
  EXPECT_EQ(art::pictureOf("imgLurro")->file, art::pictureOf("imgLFLurro(0)")->file);
}

TEST(Art, UnknownNamesHaveNoPicture) {
  // An index past the last, an empty name, a name wrong only in its case, and a file name in place
  // of an object's.
  for (std::string_view name : {"imgLFLurro(2)", "", "imglurro", "spear.png"}) {
    EXPECT_EQ(art::pictureOf(name), nullptr) << name;
    EXPECT_TRUE(art::pixelsOf(name).rgba.empty()) << name;
  }
  EXPECT_TRUE(art::pixels("nothing.png").rgba.empty());
}

TEST(Art, TurnedFilesAreExactCopiesOfTheDrawnOnes) {
  int turned = 0;
  for (const art::PictureFile& p : art::pictures()) {
    if (p.turn == Turn::None) continue;
    ++turned;
    const Pixels copy = art::pixels(p.file), drawn = art::pixels(p.drawn);
    // Quarter turns swap width and height. The sizes are asserted before the loops, so that
    // sourceOf() can't lead at() outside the drawn picture.
    const bool quarter = p.turn == Turn::Clockwise || p.turn == Turn::ClockwiseAndFlip;
    ASSERT_EQ(copy.width, quarter ? drawn.height : drawn.width) << p.object;
    ASSERT_EQ(copy.height, quarter ? drawn.width : drawn.height) << p.object;
    for (int y = 0; y < copy.height; ++y)
      for (int x = 0; x < copy.width; ++x) {
        const auto [sx, sy] = sourceOf(p.turn, x, y, drawn.width, drawn.height);
        ASSERT_EQ(at(copy, x, y), at(drawn, sx, sy)) << p.object << " at " << x << "," << y;
      }
  }
  // Pins the number of turned rows: one whose turn was lost would be skipped by the loop above and
  // go unnoticed there.
  EXPECT_EQ(turned, 15);
  // The two halves of a stroke are different pictures.
  EXPECT_FALSE(std::ranges::equal(art::pixelsOf("imgLFLurro(0)").rgba, art::pixelsOf("imgLFLurro(1)").rgba));
}

// The spear pointing down has its head at the bottom, pointing up at the top.
TEST(Art, SpearsPointWhereTheyAreThrown) {
  auto steel = [](const Pixels& p, int x, int y) { return at(p, x, y) == Rgba{128, 128, 128, 255}; };
  const Pixels level = art::pixelsOf("Picture1(0)"), left = art::pixelsOf("Picture1(2)");
  const Pixels up = art::pixelsOf("Picture1(3)"), down = art::pixelsOf("Picture1(4)");
  // Both ends are tested, since steel at the head alone would also hold for a picture with steel
  // at each end. The upright spears swap x and y.
  EXPECT_TRUE(steel(level, 53, 3) && !steel(level, 0, 3));
  EXPECT_TRUE(steel(left, 0, 3) && !steel(left, 53, 3));
  EXPECT_TRUE(steel(down, 3, 53) && !steel(down, 3, 0));
  EXPECT_TRUE(steel(up, 3, 0) && !steel(up, 3, 53));
}

TEST(Art, SizesAreTheOnesTheRulesGive) {
  for (const PictureData& d : imagePictures()) {
    const art::PictureFile* p = art::pictureOf(d.source);
    ASSERT_NE(p, nullptr) << d.source;
    EXPECT_EQ(p->width, d.widthPx) << d.source;
    EXPECT_EQ(p->height, d.heightPx) << d.source;
  }
  const Playfield field{};
  for (int k = 0; k < 5; ++k) {
    // The name is a temporary that is gone after this statement; p stays good because it points
    // into the table.
    const art::PictureFile* p = art::pictureOf("Picture1(" + std::to_string(k) + ")");
    ASSERT_NE(p, nullptr) << k;
    // The field measures in twips and the table in pixels. The comparison is exact, so a size that
    // isn't a whole number of pixels fails.
    EXPECT_EQ(p->width * kTwipsPerPixel, field.Picture1[k].Width) << k;
    EXPECT_EQ(p->height * kTwipsPerPixel, field.Picture1[k].Height) << k;
  }
}

// Each backing as the file has it: opaque ones are opaque, transparent ones only clear or opaque.
TEST(Art, FilesAreOpaqueOrClearAsTheirBackingSays) {
  for (const art::PictureFile& p : art::pictures()) {
    const Pixels file = art::pixels(p.file);
    std::set<Rgba> colours;
    int clear = 0;
    for (int y = 0; y < file.height; ++y)
      for (int x = 0; x < file.width; ++x) {
        const Rgba c = at(file, x, y);
        // Colours are counted with their alpha, so clear pixels that differ in their hidden red,
        // green or blue count as different.
        colours.insert(c);
        clear += c[3] == 0;
        if (p.backing != Backing::Transparent) {
          ASSERT_EQ(c[3], 255) << p.object << " at " << x << "," << y;
        } else {
          ASSERT_TRUE(c[3] == 0 || c[3] == 255) << p.object << " at " << x << "," << y;
        }
      }
    EXPECT_LE(colours.size(), 256u) << p.object;
    // A file with no clear pixel at all would pass the loop above, yet wouldn't be transparent.
    if (p.backing == Backing::Transparent) {
      EXPECT_GT(clear, 0) << p.object;
    }
    if (p.backing == Backing::White) {
      // Only the top row has to be white; the rest of the picture may hold any opaque colour.
      for (int x = 0; x < file.width; ++x) EXPECT_EQ(at(file, x, 0), kWhite) << p.object << " " << x;
    }
  }
}

// The mermaid never touches her picture's edge, so over open water she shows no box.
TEST(Art, MermaidPicturesHaveASeaBorder) {
  // The sources from imagePictures() are added to this name; one listed twice would only be
  // checked twice.
  std::vector<std::string_view> names{"imgLurro"};
  for (const PictureData& d : imagePictures()) names.push_back(d.source);
  for (std::string_view name : names) {
    const Pixels p = art::pixelsOf(name);
    for (int x = 0; x < p.width; ++x) {
      EXPECT_EQ(at(p, x, 0), kSea) << name << " top " << x;
      EXPECT_EQ(at(p, x, p.height - 1), kSea) << name << " bottom " << x;
    }
    for (int y = 0; y < p.height; ++y) {
      EXPECT_EQ(at(p, 0, y), kSea) << name << " left " << y;
      EXPECT_EQ(at(p, p.width - 1, y), kSea) << name << " right " << y;
    }
  }
}

// Sprites with a sea border sit on open sea: the reef stays below them.
TEST(Art, BackgroundIsOpenSeaAboveTheReef) {
  const Pixels bg = art::pixelsOf("background");
  bool reef = false;
  for (int y = 0; y < bg.height; ++y)
    for (int x = 0; x < bg.width; ++x) {
      if (y < 192) {
        ASSERT_EQ(at(bg, x, y), kSea) << x << "," << y;
      }
      // Rows 0 to 191 have just been asserted to be sea, so this can turn true only from row 192
      // down. A background of nothing but sea fails at the end.
      reef = reef || at(bg, x, y) != kSea;
    }
  EXPECT_TRUE(reef);
}

TEST(Art, IconAndCursorAreInkedOnlyInTheirColours) {
  const Pixels icon = art::pixelsOf("icon"), cursor = art::pixelsOf("cursor");
  // Holds whole pixels, alpha included, so a partly covering pixel of a listed colour is refused
  // too.
  const std::set<Rgba> starColours{
      {255, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {192, 192, 192, 255}};
  int iconInk = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const Rgba c = at(icon, x, y), k = at(cursor, x, y);
      EXPECT_TRUE(c[3] == 0 || c == kRed) << "icon " << x << "," << y;
      iconInk += c[3] != 0;
      EXPECT_TRUE(k[3] == 0 || starColours.contains(k)) << "cursor " << x << "," << y;
      // The star must keep to the top left 22 x 22 pixels, with its hotspot at (0, 0).
      if (x >= 22 || y >= 22) {
        EXPECT_EQ(k[3], 0) << "cursor " << x << "," << y;
      }
    }
  EXPECT_EQ(at(icon, 0, 0)[3], 0);
  // A blank icon would pass every colour check above, so more than 80 of its 1024 pixels must be
  // inked.
  EXPECT_GT(iconInk, 80);
  EXPECT_EQ(at(cursor, 0, 0)[3], 255);  // the hotspot is the tip of an arm
  EXPECT_EQ(at(cursor, 31, 31)[3], 0);
}

}  // namespace
