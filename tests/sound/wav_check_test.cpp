/*
 * Runs checkWav over a table of small WAV files built in memory. Each row names the fault it
 * expects or, for a playable file, the layout of its samples. The parameterized suite turns every
 * row into a test of its own, so one failing row does not hide the others.
 */
#include "sound/wav_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/sound/wav_files.h"

namespace pirunamo::sound {
namespace {

using namespace wavfiles;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct Case {
  const char* name;
  Bytes file;
  WavFault fault;
  PcmLayout layout = {};  // checked when the fault is none
};

// Without this GoogleTest would describe a failing row by its raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class WavCheckTable : public testing::TestWithParam<Case> {};

TEST_P(WavCheckTable, FindsTheFaultOrTheSamples) {
  const Case& c = GetParam();
  const WavCheck got = checkWav(c.file);
  // Stops here on a wrong fault, since comparing the layout would then only add noise.
  ASSERT_EQ(got.fault, c.fault);
  if (c.fault != WavFault::none) return;
  EXPECT_EQ(got.layout.channels, c.layout.channels);
  EXPECT_EQ(got.layout.sampleRate, c.layout.sampleRate);
  EXPECT_EQ(got.layout.bitsPerSample, c.layout.bitsPerSample);
  EXPECT_EQ(got.layout.dataOffset, c.layout.dataOffset);
  EXPECT_EQ(got.layout.dataSize, c.layout.dataSize);
}

// Takes its own copy to cut; n must not exceed the size, or resize would pad with zeros instead.
Bytes prefix(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// Offsets count from the start of the file: 12 bytes of RIFF header, 24 of format chunk and 8 of
// data header make 44. Chunks of odd length are padded, so the 5-byte LIST takes 8 + 6 bytes and
// moves the samples to 58. Sizes are cut to whole frames: 10 bytes of 16-bit stereo leave 8, and 3
// bytes leave none, hence noSamples. The text file has 13 bytes so that it passes the 12-byte
// minimum and fails on its first letters. A file without any chunks reports the missing format,
// not the missing data.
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
    {"emptyData", riff({fmt(1, 22050, 16), data(0)}), WavFault::noSamples},
    {"lessThanAFrame", riff({fmt(2, 44100, 16), data(3)}), WavFault::noSamples},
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

// A single row can be run by its name, such as
// Files/WavCheckTable.FindsTheFaultOrTheSamples/mono16.
INSTANTIATE_TEST_SUITE_P(Files, WavCheckTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace pirunamo::sound
