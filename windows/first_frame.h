// Says when the first frame is painted, for the measurements beside an empty window (bench/windows/).
#pragma once

namespace pirunamo::win {

// With PIRUNAMO_FIRST_FRAME set, one line on standard output: "first frame at MS", the system's
// time in ms since 1970 (UTC), as Wine reads the host's clock; nothing otherwise.
void sayFirstFrame();

}  // namespace pirunamo::win
