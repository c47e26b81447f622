/*
 * Streams a cue's frames through libsamplerate's sinc converter, up to 1024 at a time, handing on
 * each piece of output as it comes. One converter state serves the whole run, so the filter
 * carries over from block to block and the joins leave no gap.
 */
#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "sound/resample.h"

namespace pirunamo::sound {

std::string resample(int channels, double ratio, std::size_t frames, const ReadFrames& read,
                     const WriteFrames& write) {
  constexpr long kBlock = 1024;
  int error = 0;
  const std::unique_ptr<SRC_STATE, SRC_STATE* (*)(SRC_STATE*)> state(
      src_new(SRC_SINC_FASTEST, channels, &error), src_delete);
  if (!state) return src_strerror(error);
  std::vector<float> in(std::size_t(kBlock) * channels);
  // Room for what a full block becomes, plus some slack: at ratio 2 that is 2048 + 64 = 2112
  // frames. If more is due, the inner loop goes round again.
  const long outBlock = long(std::ceil(kBlock * ratio)) + 64;
  std::vector<float> out(std::size_t(outBlock) * channels);
  SRC_DATA d{};
  d.src_ratio = ratio;
  for (std::size_t at = 0; error == 0;) {
    const long n = long(std::min<std::size_t>(kBlock, frames - at));
    read(at, {in.data(), std::size_t(n) * channels});
    at += std::size_t(n);
    d.data_in = in.data();
    d.input_frames = n;
    // True with the last block, even a full one, and at once when frames is 0.
    d.end_of_input = at == frames;
    // At the end the converter is drained until it gives no more.
    do {
      d.data_out = out.data();
      d.output_frames = outBlock;
      if ((error = src_process(state.get(), &d)) != 0) break;
      write({out.data(), std::size_t(d.output_frames_gen) * channels});
      d.data_in += d.input_frames_used * channels;
      d.input_frames -= d.input_frames_used;
    } while (d.input_frames > 0 || (d.end_of_input && d.output_frames_gen > 0));
    if (d.end_of_input) break;
  }
  return error != 0 ? src_strerror(error) : std::string();
}

}  // namespace pirunamo::sound
