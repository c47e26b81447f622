// What a player hears: the cues through a real sound server of the test's own (PulseAudio, and
// PipeWire's PulseAudio server), recorded from its null sink; and the game riding out a server that
// goes away, comes back or freezes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "sound/cue_file.h"
#include "sound/pulse/pulse_cues.h"
#include "support/sound/wav_files.h"
#include "tests/sound/recording.h"
#include "tests/sound/sound_server.h"

namespace pirunamo::sound {
namespace {

using namespace heard;
using namespace wavfiles;

// Each test cue is a tone and then an end mark of its own, so that a lost tail shows.
struct ToneCue {
  const char* file;
  double bodyHz, endHz;
};
const ToneCue kEi{"ei.wav", 440, 1250}, kKurage{"kurage.wav", 700, 1900};
constexpr int kBodyMs = 200, kEndMs = 50, kCueMs = kBodyMs + kEndMs;
// Frames what a test plays in the recording; played until heard, since a new server's first
// samples may be lost.
constexpr double kMarkHz = 3000;

class CueFolder {
 public:
  CueFolder() {
    for (const ToneCue& c : {kEi, kKurage})
      writeFile(path(c.file), toneWav({{c.bodyHz, kBodyMs}, {c.endHz, kEndMs}}));
    writeFile(path("mark.wav"), toneWav({{kMarkHz, 100}}));
  }
  std::string path(const char* file = "") const { return QDir(dir_.path()).filePath(file).toStdString(); }

 private:
  QTemporaryDir dir_;
};

long long monotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

struct Heard {
  std::vector<double> samples;
  double fromMs = 0, toMs = 0;  // between the opening and the closing mark
  std::vector<Span> bursts(double bridgeMs = 150) const {
    return spansOf(samples, 0, bridgeMs, fromMs, toMs);
  }
};

class HeardThrough : public testing::TestWithParam<ServerKind> {
 protected:
  void SetUp() override {
    if (GetParam() == ServerKind::pipewire && QStandardPaths::findExecutable("pipewire-pulse").isEmpty())
      GTEST_SKIP() << "PipeWire is not installed";
    server_ = std::make_unique<SoundServer>(GetParam());
    ASSERT_TRUE(server_->start()) << server_->why().toStdString();
    qputenv("PULSE_SERVER", server_->address().toUtf8());
  }
  void TearDown() override { qunsetenv("PULSE_SERVER"); }

  // Records what body plays, framed by a mark before and after, and keeps what lies between them.
  Heard record(const std::function<void(const char*)>& play, const std::function<void()>& body,
               const QString& source = "cues.monitor") {
    SinkRecording recording(*server_, source);
    Heard h;
    if (!recording.start()) {
      ADD_FAILURE() << "nothing recorded from cues.monitor";
      return h;
    }
    auto marksHeard = [&](std::size_t atLeast, int timeoutMs) {
      return QTest::qWaitFor([&] { return spansOf(recording.samples(), kMarkHz, 20).size() >= atLeast; },
                             timeoutMs);
    };
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
      play("mark.wav");
      opened = marksHeard(1, 2000);
    }
    if (!opened) {
      ADD_FAILURE() << "the opening mark was not heard";
      return h;
    }
    const std::size_t opening = spansOf(recording.samples(), kMarkHz, 20).size();
    QTest::qWait(300);
    body();
    QTest::qWait(700);
    play("mark.wav");
    if (!marksHeard(opening + 1, 10000)) {
      ADD_FAILURE() << "the closing mark was not heard";
      return h;
    }
    recording.stop();
    h.samples = recording.samples();
    const std::vector<Span> marks = spansOf(h.samples, kMarkHz, 20);
    h.fromMs = marks[opening - 1].last + 20;
    h.toMs = marks[opening].first - 20;
    return h;
  }

  // A lone cue: its whole length (within 5 %), its tone and its end mark. A silence of a few ms
  // inside it is the output running dry on a busy machine, which delays the rest of the cue but
  // leaves it whole: it is printed and not counted, up to 25 ms in all.
  static void expectWhole(const Heard& h, const Span& burst, const ToneCue& cue) {
    double dry = 0;
    const std::vector<Span> pieces = spansOf(h.samples, 0, 4, burst.first, burst.last + 1);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const double hole = pieces[i].first - pieces[i - 1].last;
      std::printf("[%s] a silence of %.1f ms at %.0f ms\n", cue.file, hole, pieces[i - 1].last);
      dry += hole;
    }
    EXPECT_LE(dry, 25) << "silences inside the cue at " << burst.first << " ms";
    const double length = burst.length() - dry;
    std::printf("[%s] %.1f ms of sound (a cue is %d ms)\n", cue.file, length, kCueMs);
    EXPECT_NEAR(length, kCueMs, kCueMs * 0.05) << "heard from " << burst.first << " ms";
    EXPECT_GE(heardMs(h.samples, cue.bodyHz, burst.first - 20, burst.last + 20), kBodyMs - 20);
    EXPECT_GE(heardMs(h.samples, cue.endHz, burst.first - 20, burst.last + 20), kEndMs - 15) << "its end";
  }

  // A lone cue: nothing left over from before it, such as a click as the stream wakes.
  static void expectSilenceBefore(const Heard& h, const Span& burst) {
    double before = 0;
    for (std::size_t i = sampleAt(burst.first - 100); i < sampleAt(burst.first - 2); ++i)
      before = std::max(before, std::abs(h.samples[i]));
    EXPECT_LT(before, 0.01) << "in the 100 ms before the cue at " << burst.first << " ms";
  }

  std::unique_ptr<SoundServer> server_;
  CueFolder folder_;
};

TEST_P(HeardThrough, LoneCuesAfterARunOfCuesAreHeardWhole) {
  PulseCues cues(folder_.path());
  cues.start();
  constexpr int kRun = 20, kLone = 5;
  const Heard h = record([&](const char* f) { cues.play(f); },
                         [&] {
                           for (const ToneCue& c : {kEi, kKurage}) {
                             for (int i = 0; i < kRun; ++i) {
                               cues.play(c.file);
                               QTest::qWait(30);
                             }
                             for (int i = 0; i < kLone; ++i) {
                               QTest::qWait(1000);
                               cues.play(c.file);
                             }
                             // Long enough for the stream to be suspended: the next cue wakes it.
                             QTest::qWait(2500);
                             cues.play(c.file);
                             QTest::qWait(1000);
                           }
                         });
  const std::vector<Span> bursts = h.bursts();
  ASSERT_EQ(bursts.size(), 2u * (1 + kLone + 1)) << "a run, its lone cues and one after a pause, twice";
  for (int i = 0; i < 2; ++i) {
    const ToneCue& c = i == 0 ? kEi : kKurage;
    const Span& run = bursts[std::size_t(i) * 7];
    SCOPED_TRACE(c.file);
    EXPECT_GE(heardMs(h.samples, c.endHz, run.last - 100, run.last + 20), kEndMs - 15)
        << "the run's last cue whole";
    for (int k = 1; k <= kLone + 1; ++k) {
      expectWhole(h, bursts[std::size_t(i * 7 + k)], c);
      expectSilenceBefore(h, bursts[std::size_t(i * 7 + k)]);
    }
  }
}

TEST_P(HeardThrough, ANewCueCutsOffTheOneBeforeWithin20ms) {
  PulseCues cues(folder_.path());
  cues.start();
  const Heard h = record([&](const char* f) { cues.play(f); },
                         [&] {
                           for (int i = 0; i < 3; ++i) {
                             cues.play(kEi.file);
                             QTest::qWait(100);
                             cues.play(kKurage.file);
                             QTest::qWait(800);
                           }
                         });
  const std::vector<Span> bursts = h.bursts();
  ASSERT_EQ(bursts.size(), 3u);
  for (const Span& b : bursts) {
    const auto old = spansOf(h.samples, kEi.bodyHz, 10, b.first - 20, b.last + 20);
    const auto next = spansOf(h.samples, kKurage.bodyHz, 10, b.first - 20, b.last + 20);
    ASSERT_FALSE(old.empty() || next.empty());
    std::printf("old cue heard %.0f ms, the new one from %.0f ms after it ended\n",
                old.back().last - old.front().first, next.front().first - old.back().last);
    EXPECT_LE(old.back().last - next.front().first, 20) << "the old cue goes on under the new one";
    EXPECT_LE(next.front().first - old.back().last, 20) << "a silence between the two";
    // Sample by sample: no hole in the sound as one cue hands over to the other. A dry spell later
    // in the new cue is the output's, and expectWhole below counts it.
    const auto pieces = spansOf(h.samples, 0, 2, old.back().last - 20, next.front().first + 20);
    for (std::size_t i = 1; i < pieces.size(); ++i) EXPECT_LE(pieces[i].first - pieces[i - 1].last, 20);
    expectWhole(h, {next.front().first - 10, b.last}, kKurage);
  }
}

TEST_P(HeardThrough, FilesThatCannotBePlayedBeepInTheirPlace) {
  const std::string dir = folder_.path();
  writeFile(dir + "/empty.wav", {});
  const Bytes whole = toneWav({{440, 100}});
  writeFile(dir + "/truncated.wav", Bytes(whole.begin(), whole.begin() + 300));
  ::mkfifo((dir + "/fifo.wav").c_str(), 0644);
  std::filesystem::create_symlink("/dev/zero", dir + "/zero.wav");
  std::filesystem::create_directory(dir + "/folder.wav");
  const char* const files[] = {"missing.wav", "empty.wav", "truncated.wav",
                               "fifo.wav",    "zero.wav",  "folder.wav"};
  PulseCues cues(dir);
  cues.start();
  const Heard h = record([&](const char* f) { cues.play(f); },
                         [&] {
                           for (int round = 0; round < 2; ++round)
                             for (const char* f : files) {
                               cues.play(f);
                               QTest::qWait(400);
                             }
                         });
  const std::vector<Span> bursts = h.bursts();
  ASSERT_EQ(bursts.size(), 2 * std::size(files));
  for (const Span& b : bursts) {
    const double beep = heardMs(h.samples, kBeepHz, b.first - 20, b.last + 20);
    EXPECT_NEAR(beep, kBeepMs, 25) << "ms of beep from " << b.first << " ms";
  }
}

// The player picks another output: the sink the stream plays to goes away, another is the default.
TEST_P(HeardThrough, CuesFollowTheOutputWhenTheSinkGoesAway) {
  PulseCues cues(folder_.path());
  cues.start();
  cues.play(kEi.file);
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_->hasPlaybackStream(); }, 5000));
  ASSERT_TRUE(server_->pactl({"load-module", "module-null-sink", "sink_name=other"}));
  ASSERT_TRUE(server_->pactl({"set-default-sink", "other"}));
  QString modules;
  ASSERT_TRUE(server_->pactl({"list", "short", "modules"}, &modules));
  for (const QString& line : modules.split('\n')) {
    if (line.contains("sink_name=cues")) {
      ASSERT_TRUE(server_->pactl({"unload-module", line.section('\t', 0, 0)}));
    }
  }
  QTest::qWait(1500);
  const Heard h =
      record([&](const char* f) { cues.play(f); }, [&] { cues.play(kKurage.file); }, "other.monitor");
  const std::vector<Span> bursts = h.bursts();
  ASSERT_EQ(bursts.size(), 1u);
  expectWhole(h, bursts[0], kKurage);
}

// The game in a process of its own, as a player runs it, taking orders on its standard input.
class GameProcess {
 public:
  GameProcess(QProcessEnvironment env, const std::string& cueFolder) {
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process_.setProcessEnvironment(env);
    process_.start(PIRUNAMO_ARMED_GAME, {QString::fromStdString(cueFolder)});
  }
  ~GameProcess() {
    if (process_.state() != QProcess::NotRunning) process_.kill();
    process_.waitForFinished(3000);
  }
  // The first line of its standard output that starts with prefix.
  QString waitForLine(const QString& prefix, int timeoutMs = 10000) {
    const long long until = monotonicMs() + timeoutMs;
    while (monotonicMs() < until) {
      while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        output_ += line + '\n';
        if (line.startsWith(prefix)) return line;
      }
      if (process_.state() == QProcess::NotRunning) break;
      process_.waitForReadyRead(50);
      QCoreApplication::processEvents();
    }
    return {};
  }
  void order(const char* line) {
    process_.write(line);
    process_.write("\n");
    process_.waitForBytesWritten(1000);
  }
  // Closes its window and returns the ms from the close to the end of the process, or -1 if it did
  // not end with status 0.
  double closeAndTime() {
    order("close");
    const QString closing = waitForLine("closing ");
    if (closing.isEmpty() || !process_.waitForFinished(10000)) return -1;
    const double endedMs = double(monotonicMs());
    const double closedMs = closing.section(' ', 1).toDouble() / 1e6;
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    if (process_.exitStatus() != QProcess::NormalExit || process_.exitCode() != 0) return -1;
    return endedMs - closedMs;
  }
  // The swim timer's longest period, from its last line.
  double longestTickMs() const {
    const auto m =
        QRegularExpression("ticks \\d+ median ([\\d.]+) p99 ([\\d.]+) max ([\\d.]+)").match(output_);
    if (m.hasMatch())
      std::printf("swim ticks: median %s, p99 %s, longest %s ms\n", qPrintable(m.captured(1)),
                  qPrintable(m.captured(2)), qPrintable(m.captured(3)));
    return m.hasMatch() ? m.captured(3).toDouble() : 1e9;
  }
  // What it said about the sound server on its standard error, a line each.
  QStringList soundTroubles() {
    QStringList lines;
    for (const QString& l : QString::fromUtf8(process_.readAllStandardError()).split('\n'))
      if (l.contains("sound server")) lines << l;
    return lines;
  }

 private:
  QProcess process_;
  QString output_;
};

// Generous: the goal is under 100 ms (the figures in the README); this only says it did not wait.
constexpr double kDidNotWaitMs = 1000;
// Three missed ticks: the game stalled.
constexpr double kStalledTickMs = 100;

TEST_P(HeardThrough, TheGamePlaysOnWhileTheServerGoesAwayAndComesBack) {
  GameProcess game(server_->environment(), folder_.path());
  ASSERT_FALSE(game.waitForLine("first frame").isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_->hasPlaybackStream(); }, 5000)) << "the game's stream";
  game.order("hold 120");  // a pick-up cue on every tick for 3.6 s
  QTest::qWait(500);
  server_->stop();
  QTest::qWait(1500);
  ASSERT_TRUE(server_->start()) << server_->why().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_->hasPlaybackStream(); }, 5000))
      << "the game came back by itself";
  QTest::qWait(1600);  // the hold is over
  const Heard h = record([&](const char* f) { game.order(qPrintable(QString("cue ") + f)); },
                         [&] {
                           game.order("hold 1");  // one pick-up cue
                         });
  const std::vector<Span> bursts = h.bursts();
  ASSERT_EQ(bursts.size(), 1u);
  expectWhole(h, bursts[0], kEi);
  EXPECT_GE(game.closeAndTime(), 0);
  EXPECT_LT(game.longestTickMs(), kStalledTickMs);
  const QStringList troubles = game.soundTroubles();
  EXPECT_EQ(troubles.size(), 1) << "one line for the one fault: " << troubles.join(" | ").toStdString();
}

TEST_P(HeardThrough, ClosingTheGameWhileTheServerIsFrozenEndsItAtOnce) {
  GameProcess game(server_->environment(), folder_.path());
  ASSERT_FALSE(game.waitForLine("first frame").isEmpty());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_->hasPlaybackStream(); }, 5000)) << "the game's stream";
  game.order("hold 10000");
  QTest::qWait(500);
  server_->freeze();
  QTest::qWait(1500);
  const double ms = game.closeAndTime();
  std::printf("window closed to process ended: %.0f ms\n", ms);
  EXPECT_GE(ms, 0) << "it did not end with status 0";
  EXPECT_LT(ms, kDidNotWaitMs);
  EXPECT_LT(game.longestTickMs(), kStalledTickMs);
}

INSTANTIATE_TEST_SUITE_P(Servers, HeardThrough, testing::Values(ServerKind::pulseaudio, ServerKind::pipewire),
                         [](const testing::TestParamInfo<ServerKind>& i) {
                           return std::string(nameOf(i.param));
                         });

TEST(NoSoundServer, TheGameSaysSoOnceAndNeverWaits) {
  CueFolder folder;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PULSE_SERVER", "unix:/nonexistent/pirunamo-no-server");
  GameProcess game(env, folder.path());
  ASSERT_FALSE(game.waitForLine("first frame").isEmpty());
  game.order("hold 60");
  QTest::qWait(2500);  // two rounds of looking for a server
  const double ms = game.closeAndTime();
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, kDidNotWaitMs);
  EXPECT_LT(game.longestTickMs(), kStalledTickMs);
  const QStringList troubles = game.soundTroubles();
  ASSERT_EQ(troubles.size(), 1) << troubles.join(" | ").toStdString();
  EXPECT_TRUE(troubles[0].startsWith("pirunamo: no sound server")) << troubles[0].toStdString();
}

}  // namespace
}  // namespace pirunamo::sound

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
