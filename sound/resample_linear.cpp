// Rate changes where libsamplerate cannot be linked (the browser's and Windows' builds): linear
// interpolation between neighbouring frames, a block at a time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/resample.h"

namespace pirunamo::sound {

std::string resample(int channels, double ratio, std::size_t frames, const ReadFrames& read,
                     const WriteFrames& write) {
  if (frames == 0 || !(ratio > 0)) return frames == 0 ? std::string() : "no rate to convert to";
  constexpr std::size_t kBlock = 1024;
  const auto ch = static_cast<std::size_t>(channels);
  const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(frames) * ratio));
  // The input frames a block of output needs, held from first on.
  std::vector<float> in, out;
  std::size_t first = 0;
  for (std::size_t at = 0; at < outFrames; at += kBlock) {
    const std::size_t n = std::min(kBlock, outFrames - at);
    const double from = static_cast<double>(at) / ratio;
    first = static_cast<std::size_t>(from);
    const std::size_t last =
        std::min(frames - 1, static_cast<std::size_t>(static_cast<double>(at + n) / ratio) + 1);
    in.resize((last - first + 1) * ch);
    read(first, in);
    out.resize(n * ch);
    for (std::size_t i = 0; i < n; ++i) {
      const double pos = static_cast<double>(at + i) / ratio;
      const std::size_t k = std::min(static_cast<std::size_t>(pos), last) - first;
      const std::size_t k1 = std::min(k + 1, last - first);
      const auto t = static_cast<float>(pos - std::floor(pos));
      for (std::size_t c = 0; c < ch; ++c) out[i * ch + c] = in[k * ch + c] * (1 - t) + in[k1 * ch + c] * t;
    }
    write(out);
  }
  return {};
}

}  // namespace pirunamo::sound
