// Decimal numbers read and written exactly, by arithmetic on whole numbers of any size: a decimal
// read as the nearest double, and the fewest digits that read back as a given float or double.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirunamo {

// The double nearest a decimal in plain notation: a minus sign or none, digits with a decimal point
// anywhere or none ("5.", ".5"), an exponent or none ("e-7", "E+12"). Ties go to the even double, a
// decimal beyond the largest double reads as infinity. Nothing for any other text.
std::optional<double> decimalValue(std::string_view text);

// A positive finite number as the fewest significant digits that read back as it (as a float when
// single, as a double otherwise), the nearest such to it, a tie to an even last digit: the number
// is 0.DIGITS times ten to the power point. The digits end in no zero.
struct ShortestDigits {
  std::string digits;
  int point = 0;
};
ShortestDigits shortestDigits(double v, bool single);

// Every digit of a whole number of at least zero held in a double, exactly.
std::string wholeDigits(double v);

}  // namespace pirunamo
