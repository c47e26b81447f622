// Decimals as the recording language reads them: the nearest double, held to the C library's strtod
// (correctly rounded here) over random decimals of every length and exponent and over the exact
// midpoints between neighbouring doubles, where rounding is hardest; and plain notation only.
#include "record/decimal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

using pirunamo::decimalValue;

void expectStrtod(const std::string& text) {
  const double want = std::strtod(text.c_str(), nullptr);
  const std::optional<double> got = decimalValue(text);
  ASSERT_TRUE(got.has_value()) << text;
  ASSERT_EQ(std::memcmp(&*got, &want, sizeof want), 0) << text << ": " << *got << " for " << want;
}

TEST(Decimal, ReadsTheNearestDoubleAsStrtodDoes) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 200000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    // Mostly as many digits as a double shows, some far more; the point anywhere.
    const int digits = i % 1000 == 0 ? 700 + static_cast<int>(random() % 200)
                       : i % 4 == 0  ? 1 + static_cast<int>(random() % 40)
                                     : 1 + static_cast<int>(random() % 18);
    const int point = static_cast<int>(random() % (digits + 2));
    for (int k = 0; k < digits; ++k) {
      if (k == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    expectStrtod(text);
  }
}

TEST(Decimal, ReadsTheMidpointsBetweenDoublesToTheEvenOne) {
  std::mt19937_64 random(17);
  for (int i = 0; i < 3000; ++i) {
    const uint64_t bits = random() & 0x7FEFFFFFFFFFFFFF;
    double low = 0;
    std::memcpy(&low, &bits, sizeof low);
    // The midpoint held exactly in long double, written with every digit it has.
    const long double mid = (static_cast<long double>(low) + std::nextafter(low, INFINITY)) / 2;
    char text[1200];
    std::snprintf(text, sizeof text, "%.1100Le", mid);
    expectStrtod(text);
  }
}

TEST(Decimal, ReadsPlainNotationOnly) {
  for (const char* good : {"5.", ".5", "-.5", "1e5", "1E-5", "1e+5", "00012.50", "-0", "1e999", "1e-999",
                           "2.4703282292062328e-324", "0.000000000000000000000000000000001e33"})
    EXPECT_TRUE(decimalValue(good).has_value()) << good;
  for (const char* bad : {"", "-", ".", "-.", "+5", "1e", "1e+", "e5", ".e5", "1.2.3", "1e5.5", "0x10", "inf",
                          "nan", " 5", "5 ", "1,5", "--5"})
    EXPECT_FALSE(decimalValue(bad).has_value()) << bad;
  EXPECT_EQ(decimalValue("1e999"), INFINITY);
  EXPECT_EQ(decimalValue("-1e999"), -INFINITY);
  EXPECT_TRUE(std::signbit(*decimalValue("-0")));
}

}  // namespace
