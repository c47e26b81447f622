// The state of the playfield as one JSON line.
#pragma once

#include <string>
#include <vector>

#include "scripted_seams.h"

namespace pirunamo {

std::string dumpJson(const Playfield& f, const std::vector<SeamCall>& calls);

// Shortest decimal that reads back to the same number.
std::string shortest(float v);
std::string shortest(double v);
// A realized font size in points, exactly ("8.25", "9").
std::string pointsText(Points p);

}  // namespace pirunamo
