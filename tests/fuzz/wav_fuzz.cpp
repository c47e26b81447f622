// Any bytes as a cue file: the WAV check, then the conversion of what it lets through.
#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/cue_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)pirunamo::sound::cueFromBytes(std::span<const unsigned char>(data, size));
  return 0;
}
