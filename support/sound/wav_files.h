// Test WAV files, written chunk by chunk so that any field can lie: the one helper of every sound test.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace pirunamo::sound::wavfiles {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
inline void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void putTag(Bytes& b, const std::string& tag) { b.insert(b.end(), tag.begin(), tag.end()); }

struct Chunk {
  std::string id;
  Bytes body;
  std::optional<uint32_t> claimedSize = {};  // a size field that lies about the body
};

inline Bytes riff(const std::vector<Chunk>& chunks, const std::string& magic = "RIFF",
                  const std::string& form = "WAVE") {
  Bytes b;
  putTag(b, magic);
  put32(b, 0);  // readers are not meant to trust this; it stays wrong on purpose
  putTag(b, form);
  for (const Chunk& c : chunks) {
    putTag(b, c.id);
    put32(b, c.claimedSize.value_or(static_cast<uint32_t>(c.body.size())));
    b.insert(b.end(), c.body.begin(), c.body.end());
    if (c.body.size() % 2) b.push_back(0);
  }
  return b;
}

// tag 1 is PCM, 3 float; blockAlign -1 takes the right value.
inline Chunk fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1, int blockAlign = -1) {
  Chunk c{"fmt ", {}};
  put16(c.body, tag);
  put16(c.body, channels);
  put32(c.body, rate);
  const uint16_t align = blockAlign >= 0 ? uint16_t(blockAlign) : uint16_t(channels * bits / 8);
  put32(c.body, rate * align);
  put16(c.body, align);
  put16(c.body, bits);
  return c;
}

// An extensible format chunk whose sub-format starts with the given code (1 PCM, 3 float).
inline Chunk extensible(uint16_t subFormat, uint16_t channels = 2) {
  Chunk c = fmt(channels, 48000, 16, 0xFFFE);
  put16(c.body, 22);
  put16(c.body, 16);
  put32(c.body, 3);
  const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  put16(c.body, subFormat);
  c.body.insert(c.body.end(), guidTail.begin(), guidTail.end());
  return c;
}

inline Chunk data(std::size_t bytes, std::optional<uint32_t> claimed = {}) {
  return {"data", Bytes(bytes, 0x11), claimed};
}

inline Chunk data16(const std::vector<int16_t>& samples) {
  Chunk c{"data", {}};
  for (int16_t s : samples) put16(c.body, static_cast<uint16_t>(s));
  return c;
}

struct Tone {
  double hz;
  int ms;
};

// Sine tones one after the other, each starting at phase 0, at half of full scale.
inline std::vector<int16_t> toneSamples(const std::vector<Tone>& tones, int rate) {
  std::vector<int16_t> s;
  for (const Tone& t : tones)
    for (int i = 0; i < rate * t.ms / 1000; ++i)
      s.push_back(
          static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * std::numbers::pi * t.hz * i / rate))));
  return s;
}

// Mono 16-bit PCM.
inline Bytes toneWav(const std::vector<Tone>& tones, int rate = 44100) {
  return riff({fmt(1, uint32_t(rate), 16), data16(toneSamples(tones, rate))});
}

inline bool writeFile(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

}  // namespace pirunamo::sound::wavfiles
