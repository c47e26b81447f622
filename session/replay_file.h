// A recording file played back, as every front end with files opens it for --replay.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <variant>

#include "session/session.h"

namespace pirunamo {

// The session that plays back the recording open in file, which path names as the player gave it.
// A file that can be read twice (seekable) is run whole first, as pirunamo-sim runs it, so that one
// that cannot be replayed is told before any window opens, then read again as it plays; a stream is
// read once, as it plays, and what comes before its `load` is checked now. Or the one line that says
// why it cannot be replayed (without the program's name).
std::variant<std::unique_ptr<Session>, std::string> replayFile(std::FILE* file, const std::string& path,
                                                               bool seekable);

}  // namespace pirunamo
