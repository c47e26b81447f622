// The state of the playfield as one JSON line: what pirunamo-sim prints and a recording ends with.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "record/seam_call.h"
#include "rules/playfield.h"

namespace pirunamo {

// A string as JSON writes it, quotes included: quotes and backslashes escaped, control characters as
// \u00XX.
std::string jsonString(std::string_view s);

// leftOut: calls made but not kept, written as "calls_left_out" after the list when there are any.
std::string dumpJson(const Playfield& f, const std::vector<SeamCall>& calls, long long leftOut = 0);

// Shortest decimal that reads back to the same number of its own type: a stored single-precision
// place reads back as a float, a draw as a double; "null" for infinity or NaN.
template <std::floating_point T>
std::string shortest(T v);  // defined for float and double
// A realized font size in points, exactly ("8.25", "9").
std::string pointsText(Points p);

}  // namespace pirunamo
