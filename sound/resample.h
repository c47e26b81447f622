// Changes the rate of a cue's samples, the one step of its conversion that needs a library:
// resample_samplerate.cpp does it with libsamplerate, and a build without that library gives this
// function a body of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace pirunamo::sound {

// Fills block, whole frames of interleaved samples in [-1, 1], with the frames from first on.
using ReadFrames = std::function<void(std::size_t first, std::span<float> block)>;
// Takes the next frames at the new rate, interleaved as they were read.
using WriteFrames = std::function<void(std::span<const float> frames)>;

// Converts frames frames of channels channels to about ratio times as many (ratio: the new rate over
// the old), reading and writing a block at a time so that the caller's result is the only big buffer.
// Returns why it failed, or an empty string.
std::string resample(int channels, double ratio, std::size_t frames, const ReadFrames& read,
                     const WriteFrames& write);

}  // namespace pirunamo::sound
