/*
 * Makes cues in the stream's rate and channel layout, from WAV files or from a computed beep.
 * loadCue reads the bytes, cueFromBytes checks them, and decode converts them, resampling only
 * when the rates differ. Failures come back as text in problem with no cue, and running out of
 * memory is treated the same way. A problem beside a cue is only a warning that it was cut.
 */
#include "sound/cue_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>
#include <span>
#include <utility>

#include "sound/cue_read.h"
#include "sound/resample.h"
#include "sound/wav_check.h"

namespace pirunamo::sound {
namespace {

const char* faultText(WavFault f) {
  switch (f) {
    case WavFault::none: return "";
    case WavFault::tooShort: return "too short to be a WAV file";
    case WavFault::notRiff: return "not a RIFF file";
    case WavFault::notWave: return "a RIFF file but not WAVE";
    case WavFault::chunkOverrun: return "a chunk runs past the end of the file";
    case WavFault::noFormat: return "no usable format chunk";
    case WavFault::notPcm: return "not plain PCM samples";
    case WavFault::badFormat: return "a sample format that is not 8- or 16-bit mono or stereo at 1-192 kHz";
    case WavFault::noData: return "no data chunk";
    case WavFault::dataOverrun: return "the samples run past the end of the file";
    case WavFault::noSamples: return "no samples: the data chunk holds less than one frame";
  }
  // Reached only by a value outside the cases above.
  return "unreadable";
}

// Clamped first, because a larger value would not fit 16 bits. 1.0 gives 32767 and -1.0 gives
// -32767, so -32768 never comes out.
int16_t toSample(float v) { return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

// Converts the checked samples to the stream's rate and layout, a block at a time so that the
// biggest buffer is the finished cue.
std::optional<Cue> decode(std::span<const unsigned char> data, const PcmLayout& l, std::string& problem) {
  const int channels = l.channels;
  const std::size_t fileFrames = data.size() / l.bytesPerFrame();
  // Widened to size_t before multiplying, then capped: frames past the limit are never converted.
  const std::size_t frames = std::min(fileFrames, std::size_t(kMaxCueSeconds) * l.sampleRate);
  if (frames < fileFrames) problem = "longer than " + std::to_string(kMaxCueSeconds) + " s; the rest is cut";
  auto sampleAt = [&](std::size_t frame, int channel) -> float {
    const std::size_t at = frame * l.bytesPerFrame() + std::size_t(channel) * (l.bitsPerSample / 8u);
    // 8-bit samples are unsigned around 128: 0 becomes -1.0, 128 becomes 0 and 255 about 0.992.
    if (l.bitsPerSample == 8) return (float(data[at]) - 128.0f) / 128.0f;
    // 16-bit samples are signed, low byte first: bytes 0x00 0x80 make 0x8000, which is -32768 and
    // so -1.0.
    return float(int16_t(uint16_t(data[at] | (data[at + 1] << 8)))) / 32768.0f;
  };
  // first counts frames while i counts interleaved samples: in stereo, i = 5 is channel 1 of frame
  // first + 2.
  auto read = [&](std::size_t first, std::span<float> block) {
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = sampleAt(first + i / channels, int(i % channels));
  };

  Cue cue;
  const double ratio = double(kStreamRate) / l.sampleRate;
  // Room for the whole result with a little to spare, so that appending need not regrow the buffer
  // and hold two copies.
  cue.samples.reserve(std::size_t(std::ceil(frames * ratio)) * kStreamChannels + 64);
  // The remainder spreads the file's channels over the stream's: with mono it is 0, so every
  // output channel gets the same sample.
  auto append = [&](std::span<const float> in) {
    for (std::size_t i = 0; i < in.size(); i += std::size_t(channels))
      for (int c = 0; c < kStreamChannels; ++c)
        cue.samples.push_back(toSample(in[i + std::size_t(c % channels)]));
  };

  if (l.sampleRate == uint32_t(kStreamRate)) {
    constexpr std::size_t kBlock = 1024;
    std::vector<float> in(kBlock * std::size_t(channels));
    for (std::size_t at = 0; at < frames; at += kBlock) {
      // The last block may be short: 2500 frames go as 1024, 1024 and 452.
      const std::span<float> block(in.data(), std::min(kBlock, frames - at) * std::size_t(channels));
      read(at, block);
      append(block);
    }
    return cue;
  }
  // A reason from resample replaces any warning about the cut, and the partly filled cue is
  // dropped.
  if (std::string why = resample(channels, ratio, frames, read, append); !why.empty()) {
    problem = std::move(why);
    return std::nullopt;
  }
  return cue;
}

}  // namespace

CueLoad cueFromBytes(std::span<const unsigned char> file) {
  CueLoad result;
  try {
    const WavCheck check = checkWav(file);
    if (check.fault != WavFault::none) {
      result.problem = faultText(check.fault);
      return result;
    }
    // The layout's offset and size are used only after checkWav has found no fault.
    result.cue =
        decode(file.subspan(check.layout.dataOffset, check.layout.dataSize), check.layout, result.problem);
  } catch (const std::bad_alloc&) {
    result.cue.reset();
    result.problem = "not enough memory to hold it";
  }
  return result;
}

CueLoad loadCue(const std::string& path) {
  CueLoad result;
  try {
    const auto bytes = readCueBytes(path, result.problem);
    if (!bytes) return result;
    return cueFromBytes(*bytes);
  } catch (const std::bad_alloc&) {
    // Covers reading the bytes; cueFromBytes catches its own shortage.
    result.problem = "not enough memory to hold it";
  }
  return result;
}

// The beep's sine by turning a unit vector one sample's angle at a time, its step's cosine and sine
// from their series: within 1e-12 of std::sin over the beep, which the library's sine (several KiB
// of the page's module) need not be carried for.
Cue fallbackBeep() {
  const int frames = kStreamRate * kBeepMs / 1000;
  const int fade = kStreamRate / 200;  // 5 ms ramps keep the beep free of clicks
  const double angle = 2 * std::numbers::pi * kBeepHz / kStreamRate;
  double stepCos = 1, stepSin = 0, term = 1;
  for (int k = 1; k < 24; ++k) {
    // term is angle^k / k!. Odd k feed the sine and even k the cosine, with signs going +, -, -, +
    // for k = 1 to 4.
    term *= angle / k;
    double& sum = k % 2 ? stepSin : stepCos;
    sum += k % 4 < 2 ? term : -term;
  }
  Cue beep;
  beep.samples.reserve(std::size_t(frames) * kStreamChannels);
  double sin = 0, cos = 1;
  for (int i = 0; i < frames; ++i) {
    // Zero at the first and last frames, rising to 1 over fade frames at either end.
    const double ramp = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
    const double v = 0.4 * ramp * sin;
    for (int c = 0; c < kStreamChannels; ++c) beep.samples.push_back(toSample(float(v)));
    // The angle-sum formulas: turned holds the new sine apart because the cosine line still needs
    // the old one.
    const double turned = sin * stepCos + cos * stepSin;
    cos = cos * stepCos - sin * stepSin;
    sin = turned;
  }
  return beep;
}

}  // namespace pirunamo::sound
