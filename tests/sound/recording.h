// What a recording of the sink holds: where sound is, which tones, and for how long.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "tests/sound/sound_server.h"

namespace pirunamo::sound::heard {

constexpr int kRate = SinkRecording::kRate;
constexpr double kLoud = 0.25;  // half of the 0.5 that the test tones are made with

inline std::size_t sampleAt(double ms) { return std::size_t(ms * kRate / 1000); }
inline double msAt(std::size_t sample) { return double(sample) * 1000 / kRate; }

// The amplitude of one frequency in a Hann-windowed stretch of samples.
inline double levelAt(const std::vector<double>& s, std::size_t from, std::size_t n, double hz) {
  double re = 0, im = 0, weight = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
    const double phase = 2 * std::numbers::pi * hz * double(i) / kRate;
    re += w * s[from + i] * std::cos(phase);
    im -= w * s[from + i] * std::sin(phase);
    weight += w;
  }
  return 2 * std::hypot(re, im) / weight;
}

struct Span {
  double first, last;  // ms
  double length() const { return last - first; }
};

// Stretches of [fromMs, toMs) where a tone (hz > 0, in 20 ms windows every 5 ms) or any sound
// (hz 0, sample by sample) is loud; gaps up to bridgeMs are bridged.
inline std::vector<Span> spansOf(const std::vector<double>& s, double hz, double bridgeMs, double fromMs = 0,
                                 double toMs = 1e12) {
  std::vector<Span> spans;
  auto add = [&](double ms) {
    if (!spans.empty() && ms - spans.back().last <= bridgeMs)
      spans.back().last = ms;
    else
      spans.push_back({ms, ms});
  };
  const std::size_t end = std::min(s.size(), sampleAt(toMs));
  if (hz == 0) {
    for (std::size_t i = sampleAt(fromMs); i < end; ++i)
      if (std::abs(s[i]) >= kLoud) add(msAt(i));
    return spans;
  }
  const std::size_t window = sampleAt(20), hop = sampleAt(5);
  for (std::size_t at = sampleAt(fromMs); at + window <= end; at += hop)
    if (levelAt(s, at, window, hz) >= kLoud) add(msAt(at + window / 2));
  return spans;
}

// How long a tone is heard within [fromMs, toMs).
inline double heardMs(const std::vector<double>& s, double hz, double fromMs, double toMs) {
  double ms = 0;
  for (const Span& sp : spansOf(s, hz, 10, fromMs, toMs)) ms += sp.length() + 5;
  return ms;
}

}  // namespace pirunamo::sound::heard
