/*
 * Walks the chunks of a RIFF/WAVE file held in memory and finds where its PCM samples lie, without
 * copying them. The walk keeps the first format and the first data chunk and stops once it has
 * both; the format is judged after that, because the data may come first. The byte readers check
 * no bounds themselves, so each size is tested before they are called.
 */
#include "sound/wav_check.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pirunamo::sound {
namespace {

uint16_t le16(std::span<const unsigned char> b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t le32(std::span<const unsigned char> b, std::size_t at) {
  // Widened before shifting, since a top byte of 0x80 or more would not fit an int shifted by 24.
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

bool tagIs(std::span<const unsigned char> b, std::size_t at, const char (&tag)[5]) {
  return std::memcmp(b.data() + at, tag, 4) == 0;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The PCM sub-format identifier that an extensible format chunk carries.
constexpr std::array<unsigned char, 16> kPcmSubFormat = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                                         0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

WavFault checkFormat(std::span<const unsigned char> fmt, PcmLayout& out) {
  if (fmt.size() < 16) return WavFault::noFormat;
  const uint16_t tag = le16(fmt, 0);
  if (tag == kFormatExtensible) {
    // The sub-format fills bytes 24 to 39, hence at least 40; the size test must come first.
    if (fmt.size() < 40 || !std::equal(kPcmSubFormat.begin(), kPcmSubFormat.end(), fmt.begin() + 24))
      return WavFault::notPcm;
  } else if (tag != kFormatPcm) {
    return WavFault::notPcm;
  }
  out.channels = le16(fmt, 2);
  out.sampleRate = le32(fmt, 4);
  out.bitsPerSample = le16(fmt, 14);
  const uint16_t blockAlign = le16(fmt, 12);
  if (out.channels < 1 || out.channels > 2) return WavFault::badFormat;
  if (out.bitsPerSample != 8 && out.bitsPerSample != 16) return WavFault::badFormat;
  if (out.sampleRate < 1000 || out.sampleRate > 192000) return WavFault::badFormat;
  if (blockAlign != out.bytesPerFrame()) return WavFault::badFormat;
  return WavFault::none;
}

}  // namespace

WavCheck checkWav(std::span<const unsigned char> file) {
  WavCheck result;
  auto fail = [&](WavFault f) {
    result.fault = f;
    return result;
  };
  if (file.size() < 12) return fail(WavFault::tooShort);
  if (!tagIs(file, 0, "RIFF")) return fail(WavFault::notRiff);
  if (!tagIs(file, 8, "WAVE")) return fail(WavFault::notWave);

  std::span<const unsigned char> format;
  bool haveFormat = false;
  bool haveData = false;
  std::size_t at = 12;
  // Chunks may come in any order and carry odd sizes with a pad byte; only fmt and data matter.
  while (!(haveFormat && haveData) && file.size() - at >= 8) {
    const std::size_t size = le32(file, at + 4);
    const std::size_t body = at + 8;
    const std::size_t left = file.size() - body;
    if (tagIs(file, at, "data")) {
      // Compared with what is left rather than added to body, so a huge size cannot wrap round.
      if (size > left) return fail(WavFault::dataOverrun);
      if (!haveData) {
        result.layout.dataOffset = body;
        result.layout.dataSize = size;
        haveData = true;
      }
    } else if (size > left) {
      return fail(WavFault::chunkOverrun);
    } else if (tagIs(file, at, "fmt ") && !haveFormat) {
      format = file.subspan(body, size);
      haveFormat = true;
    }
    // An odd chunk is followed by a pad byte: one of 5 bytes with its body at 20 puts the next at
    // 26.
    at = body + size + (size & 1);
    // A last odd chunk without its pad byte leaves at one past the end, where the unsigned
    // subtraction in the loop's condition would wrap.
    if (at > file.size()) break;
  }
  if (!haveFormat) return fail(WavFault::noFormat);
  if (const WavFault f = checkFormat(format, result.layout); f != WavFault::none) return fail(f);
  if (!haveData) return fail(WavFault::noData);
  // Drops a partial frame at the end: with 4-byte frames, 10 bytes become 8, and 3 become 0, which
  // is refused below.
  result.layout.dataSize -= result.layout.dataSize % result.layout.bytesPerFrame();
  if (result.layout.dataSize == 0) return fail(WavFault::noSamples);
  return result;
}

}  // namespace pirunamo::sound
