// A cue file's bytes, read by the platform's own calls: one function, with a body for POSIX systems
// and one for the others (Windows, the browser).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pirunamo::sound {

// The whole file, if it is a regular file of at most kMaxCueFileBytes; never more bytes than its size
// said, and opening it never waits. Otherwise nothing, and why in problem.
std::optional<std::vector<unsigned char>> readCueBytes(const std::string& path, std::string& problem);

}  // namespace pirunamo::sound
