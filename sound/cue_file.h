// A cue read from its file once, checked, and turned into the output stream's own sample format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pirunamo::sound {

// The one format the output stream carries; every cue is converted to it when it is first read.
constexpr int kStreamRate = 44100;
constexpr int kStreamChannels = 2;

// A cue is a fraction of a second: a bigger file is refused before a byte of it is read...
constexpr std::size_t kMaxCueFileBytes = 2 * 1024 * 1024;
// ...and a long one at a low rate is cut short, so that no cue holds more than 1.7 MB of samples.
constexpr int kMaxCueSeconds = 10;

// Samples in the stream's format: 16-bit, frames interleaved left, right.
struct Cue {
  std::vector<int16_t> samples;
  std::size_t frames() const { return samples.size() / kStreamChannels; }
};

struct CueLoad {
  std::optional<Cue> cue;  // empty when the file can't be played
  std::string problem;     // why not, or what was cut; empty when all is well
};

// Reads the file at path only if it is a regular file of at most kMaxCueFileBytes, and never more
// bytes than its size said; opening it never waits (a FIFO, a device or a folder is refused).
CueLoad loadCue(const std::string& path);

// A cue from a whole file's bytes: checked as a WAV file, then converted to the stream's format.
CueLoad cueFromBytes(std::span<const unsigned char> file);

// What a cue that can't be played sounds like instead: a short soft beep.
constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 120;
Cue fallbackBeep();

}  // namespace pirunamo::sound
