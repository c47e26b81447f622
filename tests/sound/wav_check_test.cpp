#include "wav_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pirunamo {
namespace {

using Bytes = std::vector<unsigned char>;

void put16(Bytes& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void put32(Bytes& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
void putTag(Bytes& b, const std::string& tag) { b.insert(b.end(), tag.begin(), tag.end()); }

struct Chunk {
  std::string id;
  Bytes body;
  std::optional<uint32_t> claimedSize = {};  // a size field that lies about the body
};

Bytes riff(const std::vector<Chunk>& chunks, const std::string& magic = "RIFF",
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

Chunk fmt(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1, int blockAlign = -1) {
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
Chunk extensible(uint16_t subFormat) {
  Chunk c = fmt(2, 48000, 16, 0xFFFE);
  put16(c.body, 22);
  put16(c.body, 16);
  put32(c.body, 3);
  const Bytes guidTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  put16(c.body, subFormat);
  c.body.insert(c.body.end(), guidTail.begin(), guidTail.end());
  return c;
}

Chunk data(std::size_t bytes, std::optional<uint32_t> claimed = {}) {
  return {"data", Bytes(bytes, 0x11), claimed};
}

struct Case {
  const char* name;
  Bytes file;
  WavFault fault;
  PcmLayout layout = {};  // checked when the fault is none
};

class WavCheckTable : public testing::TestWithParam<Case> {};

TEST_P(WavCheckTable, FindsTheFaultOrTheSamples) {
  const Case& c = GetParam();
  const WavCheck got = checkWav(c.file);
  ASSERT_EQ(got.fault, c.fault);
  if (c.fault != WavFault::none) return;
  EXPECT_EQ(got.layout.channels, c.layout.channels);
  EXPECT_EQ(got.layout.sampleRate, c.layout.sampleRate);
  EXPECT_EQ(got.layout.bitsPerSample, c.layout.bitsPerSample);
  EXPECT_EQ(got.layout.dataOffset, c.layout.dataOffset);
  EXPECT_EQ(got.layout.dataSize, c.layout.dataSize);
}

Bytes prefix(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

const Case kCases[] = {
    {"mono16", riff({fmt(1, 22050, 16), data(8)}), WavFault::none, {1, 22050, 16, 44, 8}},
    {"stereo8", riff({fmt(2, 8000, 8), data(6)}), WavFault::none, {2, 8000, 8, 44, 6}},
    {"oddChunkBeforeData",
     riff({fmt(1, 11025, 8), {"LIST", Bytes(5, 'x')}, data(4)}),
     WavFault::none,
     {1, 11025, 8, 58, 4}},
    {"dataBeforeFormat", riff({data(4), fmt(1, 44100, 16)}), WavFault::none, {1, 44100, 16, 20, 4}},
    {"extraChunkThenFormat",
     riff({{"junk", Bytes(3, 0)}, fmt(1, 16000, 16), data(2)}),
     WavFault::none,
     {1, 16000, 16, 56, 2}},
    {"partialFrameDropped", riff({fmt(2, 44100, 16), data(10)}), WavFault::none, {2, 44100, 16, 44, 8}},
    {"extensiblePcm", riff({extensible(1), data(8)}), WavFault::none, {2, 48000, 16, 68, 8}},
    {"noSamples", riff({fmt(1, 22050, 16), data(0)}), WavFault::none, {1, 22050, 16, 44, 0}},
    {"empty", {}, WavFault::tooShort},
    {"elevenBytes", prefix(riff({fmt(1, 22050, 16), data(8)}), 11), WavFault::tooShort},
    {"headerOnly", riff({}), WavFault::noFormat},
    {"notRiff", riff({fmt(1, 22050, 16), data(8)}, "RIFX"), WavFault::notRiff},
    {"textFile", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}, WavFault::notRiff},
    {"notWave", riff({fmt(1, 22050, 16), data(8)}, "RIFF", "AVI "), WavFault::notWave},
    {"truncatedData", riff({fmt(1, 22050, 16), data(10, 4000)}), WavFault::dataOverrun},
    {"cutMidData", prefix(riff({fmt(1, 22050, 16), data(100)}), 60), WavFault::dataOverrun},
    {"chunkPastEnd", riff({fmt(1, 22050, 16), {"LIST", Bytes(4, 0), 1000}}), WavFault::chunkOverrun},
    {"noData", riff({fmt(1, 22050, 16)}), WavFault::noData},
    {"noFormat", riff({data(8)}), WavFault::noFormat},
    {"shortFormat", riff({{"fmt ", Bytes(14, 1)}, data(8)}), WavFault::noFormat},
    {"float", riff({fmt(1, 44100, 32, 3), data(8)}), WavFault::notPcm},
    {"adpcm", riff({fmt(1, 22050, 4, 2, 256), data(8)}), WavFault::notPcm},
    {"extensibleFloat", riff({extensible(3), data(8)}), WavFault::notPcm},
    {"threeChannels", riff({fmt(3, 22050, 16), data(12)}), WavFault::badFormat},
    {"noChannels", riff({fmt(0, 22050, 16, 1, 2), data(8)}), WavFault::badFormat},
    {"24bit", riff({fmt(1, 22050, 24), data(6)}), WavFault::badFormat},
    {"zeroRate", riff({fmt(1, 0, 16), data(8)}), WavFault::badFormat},
    {"hugeRate", riff({fmt(1, 4000000, 16), data(8)}), WavFault::badFormat},
    {"wrongBlockAlign", riff({fmt(2, 22050, 16, 1, 2), data(8)}), WavFault::badFormat},
};

INSTANTIATE_TEST_SUITE_P(Files, WavCheckTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pirunamo
