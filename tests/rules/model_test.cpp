// The property semantics the rules rely on.
#include <gtest/gtest.h>

#include "fixture.h"

namespace pirunamo {
namespace {

// A pixel is 0.75 pt. The height is the set size times 4/3, rounded to a whole number, and the
// size read back is that height times 0.75: 8 pt is 10.67, becomes 11 pixels and reads 8.25, while
// 49 pt is 65.33, becomes 65 and reads 48.75.
TEST(FontSize, IsRealizedAsTheNearestWholePixelAndReadsBackThatHeight) {
  struct Case {
    double set;
    double readsBack;
    int64_t pixels;
  };
  const Case cases[] = {
      {8, 8.25, 11}, {9, 9, 12},         {9.25, 9, 12},      {48 + 1, 48.75, 65}, {27.75, 27.75, 37},
      {60, 60, 80},  {60.75, 60.75, 81}, {72.75, 72.75, 97}, {20, 20.25, 27},     {19.5, 19.5, 26},
  };
  for (const Case& c : cases) {
    const std::optional<Points> p = Points::fromDouble(c.set);
    ASSERT_TRUE(p);
    Font f;
    f.setSize(*p);
    EXPECT_EQ(f.Size().value(), c.readsBack) << "set " << c.set;
    EXPECT_EQ(f.pixelHeight(), c.pixels) << "set " << c.set;
  }
}

// One point is 4/3 of a pixel, so from a whole height h the new size lies at h + 1.33 and rounds
// to h + 1. This holds only because Size() gives the realized size; if the set value were kept,
// three steps would add four pixels.
TEST(FontSize, ReadAndSetAgainPlusOneGrowsByExactlyOnePixel) {
  Font f(Points::whole(8));
  for (int64_t px = 11; px < 200; ++px) {
    ASSERT_EQ(f.pixelHeight(), px);
    f.setSize(f.Size() + Points::whole(1));
  }
}

// Points counts 10000 units to the point, so halves are exact: 28.5 goes to 28 and 13.5 to 14. The
// swarm's choice of glyph depends on this.
TEST(FontSize, CIntRoundsHalvesToEven) {
  EXPECT_EQ(CInt(Points{285000}), 28);  // 28.5
  EXPECT_EQ(CInt(Points{135000}), 14);  // 13.5
  EXPECT_EQ(CInt(Points{105000}), 10);  // 10.5
  EXPECT_EQ(CInt(Points{97500}), 10);   // 9.75
  EXPECT_EQ(CInt(-1.5), -2);
  EXPECT_EQ(CInt(2.5), 2);
}

TEST(Places, AreStoredAsTheNearestSingle) {
  EXPECT_EQ(static_cast<double>(Single(2222.5)), 2222.5);
  EXPECT_EQ(static_cast<double>(Single(-1000)), -1000);
  EXPECT_EQ(Single(0.1).value(), 0.1f);
  // 2^24 + 1 lies midway between two singles and goes to the even one below.
  EXPECT_EQ(static_cast<double>(Single(16777217.0)), 16777216.0);
}

// Only width and height follow the picture. The corner stays, so a taller picture reaches further
// down and can bring her to the bottom edge without a move.
TEST(Images, TakeTheSizeOfTheirPictureFromTheTopLeftCorner) {
  Playfield f;
  f.imgLurro.Move(100, 200);
  f.imgLurro.setPicture(f.imgyarillurro.picture());
  EXPECT_EQ(f.imgLurro.Width(), 960);
  EXPECT_EQ(f.imgLurro.Height(), 1005);
  EXPECT_EQ(f.imgLurro.Left, 100);
  EXPECT_EQ(f.imgLurro.Top, 200);
  f.imgLurro.setPicture(f.Imgrguplurro[1].picture());
  EXPECT_EQ(f.imgLurro.Width(), 870);
  EXPECT_EQ(f.imgLurro.Height(), 615);
  EXPECT_EQ(f.imgLurro.picture().source(), "Imgrguplurro(1)");
  // The source keeps its picture and stays hidden.
  EXPECT_EQ(f.Imgrguplurro[1].picture().source(), "Imgrguplurro(1)");
  EXPECT_FALSE(f.Imgrguplurro[1].Visible);
}

// These are the values before any load: the swarm is hidden, direction is 0, which is none of the
// eight, and Timer1 is still off.
TEST(DesignValues, MatchTheLayout) {
  const Playfield f;
  EXPECT_EQ(f.imgLurro.picture(), f.imgLFLurro[0].picture());
  EXPECT_EQ(f.imgLurro.Width(), 960);
  EXPECT_EQ(f.imgLurro.Height(), 480);
  struct Frames {
    const Image* first;
    size_t count;
    double w, h;
  };
  const Frames frames[] = {
      {f.imgRGLurro.data(), 2, 960, 480},     {f.imgLFLurro.data(), 2, 960, 480},
      {f.imgUPLurro.data(), 4, 960, 960},     {f.imgDWLurro.data(), 4, 960, 960},
      {f.Imgrguplurro.data(), 2, 870, 615},   {f.Imglfuplurro.data(), 2, 870, 615},
      {f.Imgrgdownlurro.data(), 2, 870, 660}, {f.Imglfdownlurro.data(), 2, 870, 660},
  };
  for (const Frames& fr : frames)
    for (size_t k = 0; k < fr.count; ++k) {
      EXPECT_EQ(fr.first[k].Width(), fr.w) << fr.first[k].picture().source();
      EXPECT_EQ(fr.first[k].Height(), fr.h) << fr.first[k].picture().source();
      EXPECT_FALSE(fr.first[k].Visible);
    }
  // All five lie on the 0.75 pt grid (11, 24, 37, 64 and 48 pixels), so they read back unchanged.
  // They are not sorted: index 3 is larger than index 4.
  const double sizes[] = {8.25, 18, 27.75, 48, 36};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(f.Label2[i].FontSize().value(), sizes[i]);
    EXPECT_EQ(f.Label2[i].Caption, Glyph::Swim1);
    EXPECT_FALSE(f.Label2[i].Visible);
    // Widths are in twips, 20 to the point, so 8.25 pt is 165 wide.
    EXPECT_EQ(f.Label2[i].Width(), sizes[i] * 20);
  }
  EXPECT_EQ(f.Label3[0].Caption, Glyph::Swim1);
  EXPECT_EQ(f.Label3[1].Caption, Glyph::Swim2);
  EXPECT_EQ(f.Label3[2].Caption, Glyph::Struck);
  EXPECT_EQ(f.Picture1[0].Left, 4320);
  EXPECT_EQ(f.Picture1[0].Top, 3600);
  EXPECT_TRUE(f.Picture1[0].Visible && f.Picture1[0].Enabled);
  EXPECT_TRUE(f.timMove.Enabled);
  EXPECT_FALSE(f.Timer1.Enabled);
  EXPECT_TRUE(f.Text1.MultiLine);
  EXPECT_EQ(f.direction, 0);
  EXPECT_EQ(f.hscroll, 0);
  EXPECT_EQ(f.starttime, OleDate{});
}

TEST(DesignValues, BannerTextIsElevenLinesOf309Characters) {
  const std::string text = bannerText();
  // Count characters, not bytes: each UTF-8 sequence starts with a non-continuation byte.
  size_t chars = 0, lines = 0;
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  // The search resumes two bytes on, past the pair just found. Inside this loop the name at hides
  // the helper at().
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  // The count includes the carriage return and line feed of each line, 22 of the 309.
  EXPECT_EQ(chars, 309u);
  EXPECT_EQ(lines, 11u);
  EXPECT_TRUE(text.ends_with("11111111111111111111111111111111111111\r\n"));
}

TEST(ClockTimes, AreOleDatesAndFormatBack) {
  EXPECT_EQ(at(1899, 12, 30, 0, 0, 0).days, 0.0);
  EXPECT_EQ(at(2000, 1, 1, 0, 0, 0).days, 36526.0);
  // Before day 0 the whole part counts days back, but the fraction still counts forward from
  // midnight: 06:00 on the day before is -1.25, not -0.75.
  EXPECT_EQ(at(1899, 12, 29, 6, 0, 0).days, -1.25);
  const CivilTime samples[] = {{2026, 12, 12, 21, 17, 47},
                               {1899, 12, 29, 6, 0, 0},
                               {9999, 12, 31, 23, 59, 59},
                               {100, 1, 1, 0, 0, 1},
                               {2024, 2, 29, 12, 0, 0}};
  for (const CivilTime& t : samples) EXPECT_EQ(toCivil(*toOleDate(t)), t) << formatCivil(t);
  // A date or hour that does not exist gives no value; it is not carried over into the next day.
  EXPECT_FALSE(toOleDate(CivilTime{2023, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(toOleDate(CivilTime{2023, 1, 1, 24, 0, 0}));
  EXPECT_EQ(formatCivil(toCivil(OleDate{})), "1899-12-30 00:00:00");
}

}  // namespace
}  // namespace pirunamo
