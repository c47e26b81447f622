// Cue files as a player's folder may hold them: each is played if it is valid and refused if not,
// without waiting on it, reading past its size or holding more memory than a cue needs.
#include "sound/cue_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>

#include "support/sound/wav_files.h"

namespace pirunamo::sound {
namespace {

using namespace wavfiles;
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false;  // the sanitizer keeps freed memory on purpose
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

// The most this process has held, in KiB.
long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The root mean square of the cue's left channel: 0.354 for the tones of wav_files.h.
double rmsOf(const Cue& cue) {
  double sum = 0;
  for (std::size_t i = 0; i < cue.frames(); ++i) sum += std::pow(cue.samples[i * 2] / 32768.0, 2);
  return cue.frames() ? std::sqrt(sum / double(cue.frames())) : 0;
}

class Folder {
 public:
  Folder() {
    char name[] = "/tmp/pirunamo-cues.XXXXXX";
    path_ = ::mkdtemp(name);
    ::chmod(path_.c_str(), 0755);  // others may look in, for the unprivileged reader below
  }
  ~Folder() {
    std::error_code ignored;
    fs::permissions(path_ / "unreadable.wav", fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const char* name) const { return path_ / name; }

 private:
  fs::path path_;
};

// A header that claims one hour of CD audio, 635 MB, with the samples left as a hole in the file.
void makeHourLongFile(const fs::path& path) {
  constexpr uint32_t kHourBytes = 44100u * 4 * 3600;
  writeFile(path, riff({fmt(2, 44100, 16), {"data", {}, kHourBytes}}));
  ASSERT_EQ(::truncate(path.c_str(), off_t(44) + kHourBytes), 0);
}

struct Case {
  const char* name;
  std::function<void(const fs::path&)> make;
  int playsForMs = -1;  // -1: refused, so the beep plays in its place
};

Bytes eightBitTone(double hz, int rate, int ms) {
  Chunk samples{"data", {}};
  for (int i = 0; i < rate * ms / 1000; ++i)
    samples.body.push_back(
        uint8_t(128 + std::lround(0.5 * 127 * std::sin(2 * std::numbers::pi * hz * i / rate))));
  return riff({fmt(1, uint32_t(rate), 8), samples});
}

Bytes stereoTone(double hz, int rate, int ms) {
  std::vector<int16_t> both;
  for (int16_t s : toneSamples({{hz, ms}}, rate)) both.insert(both.end(), {s, s});
  return riff({fmt(2, uint32_t(rate), 16), data16(both)});
}

const std::vector<Case>& cases() {
  auto file = [](Bytes b) { return [b](const fs::path& p) { writeFile(p, b); }; };
  auto link = [](const char* to) { return [to](const fs::path& p) { fs::create_symlink(to, p); }; };
  const Bytes tone = toneWav({{440, 250}});
  static const std::vector<Case> all = {
      {"valid 16-bit mono at 44.1 kHz", file(tone), 250},
      {"valid 8-bit at 8 kHz", file(eightBitTone(440, 8000, 500)), 500},
      {"valid stereo at 48 kHz", file(stereoTone(440, 48000, 200)), 200},
      {"valid at 1 kHz", file(toneWav({{200, 300}}, 1000)), 300},
      {"valid at 192 kHz", file(toneWav({{440, 200}}, 192000)), 200},
      {"empty", file({})},
      {"header only", file(riff({}))},
      {"no samples", file(riff({fmt(1, 44100, 16), data(0)}))},
      {"half a frame", file(riff({fmt(2, 44100, 16), data(2)}))},
      {"truncated mid-data", file(Bytes(tone.begin(), tone.begin() + 1000))},
      {"wrong RIFF magic", file(riff({fmt(1, 44100, 16), data(8)}, "RIFX"))},
      {"wrong WAVE magic", file(riff({fmt(1, 44100, 16), data(8)}, "RIFF", "AVI "))},
      {"data size past the end", file(riff({fmt(1, 44100, 16), data(100, 100000)}))},
      {"data size 0xFFFFFFFF", file(riff({fmt(1, 44100, 16), data(100, 0xFFFFFFFF)}))},
      {"a thousand zero-size chunks", file(riff(std::vector<Chunk>(1000, Chunk{"junk", {}})))},
      {"24-bit", file(riff({fmt(1, 44100, 24), data(300)}))},
      {"32-bit float", file(riff({fmt(1, 44100, 32, 3), data(400)}))},
      {"6 channels", file(riff({extensible(1, 6), data(1200)}))},
      {"an hour long, 635 MB", makeHourLongFile},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
      {"a symlink loop", link("loop.wav")},  // the case's own name points at itself
      {"a symlink to /dev/zero", link("/dev/zero")},
      {"a symlink to /dev/urandom", link("/dev/urandom")},
  };
  return all;
}

TEST(CueFile, EachFileIsPlayedIfValidAndRefusedIfNotWithinAFewMegabytes) {
  Folder folder;
  const long peakBefore = peakResidentKiB();
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / (std::string(c.name) == "a symlink loop" ? "loop.wav" : "cue.wav");
    std::error_code ignored;
    fs::remove_all(path, ignored);
    c.make(path);
    const CueLoad got = loadCue(path);
    if (c.playsForMs < 0) {
      EXPECT_FALSE(got.cue);
      EXPECT_FALSE(got.problem.empty()) << "a refusal says why";
      continue;
    }
    ASSERT_TRUE(got.cue) << got.problem;
    // Converted to the stream's rate: the same length in time, within the converter's last few frames.
    EXPECT_NEAR(double(got.cue->frames()), kStreamRate * c.playsForMs / 1000.0, 64);
    const double rms = rmsOf(*got.cue);
    EXPECT_NEAR(rms, 0.354, 0.02) << "the level of the tone";
    for (std::size_t i = 0; i < got.cue->frames(); ++i) {
      ASSERT_EQ(got.cue->samples[2 * i], got.cue->samples[2 * i + 1]) << "the same on both channels";
    }
  }
  if (kMemoryIsMeasurable) {
    EXPECT_LT(peakResidentKiB() - peakBefore, 8 * 1024) << "KiB more at the peak";
  }
}

// A long cue at a low rate is cut at kMaxCueSeconds rather than grown to hundreds of MB.
TEST(CueFile, ALongCueAtALowRateIsCutShort) {
  Folder folder;
  const fs::path path = folder / "long.wav";
  writeFile(path, riff({fmt(1, 1000, 8), data(1000 * 60)}));
  const CueLoad got = loadCue(path);
  ASSERT_TRUE(got.cue);
  EXPECT_EQ(got.cue->frames() / kStreamRate, std::size_t(kMaxCueSeconds));
  EXPECT_NE(got.problem.find("cut"), std::string::npos) << got.problem;
}

// Root reads anything, so the unreadable file is tried by an unprivileged child as well.
TEST(CueFile, AFileThePlayerMayNotReadIsRefused) {
  Folder folder;
  const fs::path path = folder / "unreadable.wav";
  writeFile(path, toneWav({{440, 100}}));
  fs::permissions(path, fs::perms::none);
  if (::geteuid() != 0) {
    EXPECT_FALSE(loadCue(path).cue);
    return;
  }
  EXPECT_TRUE(loadCue(path).cue) << "root may read it";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(!dropped ? 3 : loadCue(path).cue ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: played, 3: could not drop root";
}

TEST(CueFile, TheBeepIsShortSoftAndStartsAndEndsAtRest) {
  const Cue beep = fallbackBeep();
  EXPECT_EQ(beep.frames(), std::size_t(kStreamRate * kBeepMs / 1000));
  EXPECT_EQ(beep.samples.front(), 0);
  EXPECT_EQ(beep.samples.back(), 0);
  EXPECT_NEAR(rmsOf(beep), 0.4 / std::sqrt(2.0), 0.02);
  // Sample for sample the tone of the library's sine.
  const int frames = int(beep.frames()), fade = kStreamRate / 200;
  int differ = 0;
  for (int i = 0; i < frames; ++i) {
    const double ramp = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
    const double v = 0.4 * ramp * std::sin(2 * std::numbers::pi * kBeepHz * i / kStreamRate);
    const auto want = static_cast<int16_t>(std::lround(std::clamp(float(v), -1.0f, 1.0f) * 32767.0f));
    differ += beep.samples[std::size_t(i) * kStreamChannels] != want;
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace pirunamo::sound
