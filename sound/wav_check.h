// Checks a WAV file from its bytes alone: where its samples lie and in which format, or why it can't
// be played. The conversion reads only samples that the check has found inside the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace pirunamo::sound {

enum class WavFault {
  none,
  tooShort,      // under the 12 bytes of a RIFF header
  notRiff,       // no "RIFF" tag
  notWave,       // a RIFF file of another form
  chunkOverrun,  // a chunk before the samples claims more bytes than the file has
  noFormat,      // no "fmt " chunk, or one too short
  notPcm,        // compressed or floating-point samples
  badFormat,     // channels, bits, rate or block size out of range
  noData,        // no "data" chunk
  dataOverrun,   // the "data" chunk claims more bytes than the file has
  noSamples,     // the "data" chunk holds less than one whole frame
};

struct PcmLayout {
  uint16_t channels = 0;       // 1 or 2
  uint32_t sampleRate = 0;     // frames per second
  uint16_t bitsPerSample = 0;  // 8 (unsigned) or 16 (signed, little-endian)
  std::size_t dataOffset = 0;  // where the samples begin in the file
  std::size_t dataSize = 0;    // bytes of whole frames, at least one

  std::size_t bytesPerFrame() const { return std::size_t{channels} * (bitsPerSample / 8u); }
};

struct WavCheck {
  WavFault fault = WavFault::none;
  PcmLayout layout;  // meaningful only when fault is none
};

WavCheck checkWav(std::span<const unsigned char> file);

}  // namespace pirunamo::sound
