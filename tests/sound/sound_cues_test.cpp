// The cues through the real audio layer: unplayable files, no server, and what a recording of the sink hears.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "qt_sound_cues.h"

namespace pirunamo {
namespace {

constexpr int kRate = 44100;
// A cue must start well within one 30 ms swim tick.
constexpr qint64 kPlayBoundMs = 20;

struct Tone {
  double hz;
  int ms;
};

QByteArray wavOf(const std::vector<Tone>& tones) {
  std::vector<int16_t> s;
  for (const Tone& t : tones)
    for (int i = 0; i < kRate * t.ms / 1000; ++i)
      s.push_back(
          static_cast<int16_t>(std::lround(0.5 * 32767 * std::sin(2 * std::numbers::pi * t.hz * i / kRate))));
  QByteArray b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
  b.append("RIFF");
  put(36 + dataBytes, 4);
  b.append("WAVEfmt ");
  put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
  b.append("data");
  put(dataBytes, 4);
  for (int16_t v : s) put(static_cast<uint16_t>(v), 2);
  return b;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

// A cue folder whose name has a space and non-ASCII letters, as a player's folder may.
class CueFolder {
 public:
  CueFolder() : path_(root_.path() + "/ピルナモ cues ü") { QDir().mkpath(path_); }
  const QString& path() const { return path_; }
  QString file(const char* name) const { return path_ + "/" + name; }

 private:
  QTemporaryDir root_;
  QString path_;
};

// Each pick-up and strike tone body is followed by its own 50 ms end mark, so a lost tail shows.
const Tone kEiBody{440, 200}, kEiEnd{1250, 50};
const Tone kKurageBody{700, 200}, kKurageEnd{1900, 50};

void writeCues(const CueFolder& folder) {
  writeFile(folder.file("ei.wav"), wavOf({kEiBody, kEiEnd}));
  writeFile(folder.file("kurage.wav"), wavOf({kKurageBody, kKurageEnd}));
}

qint64 timedPlay(QtSoundCues& cues, const char* file) {
  QElapsedTimer t;
  t.start();
  cues.play(file);
  return t.elapsed();
}

TEST(SoundCues, LooksInTheProgramFolderWithTheNativeSeparator) {
  const QtSoundCues cues("/opt/ピルナモ game");
  const QString expected = QDir::toNativeSeparators("/opt/ピルナモ game/ei.wav");
  EXPECT_EQ(cues.pathOf("ei.wav"), expected);
  EXPECT_EQ(cues.pathOf("\\ei.wav"), expected);
  EXPECT_EQ(QtSoundCues("/opt/ピルナモ game/").pathOf("kurage.wav"),
            QDir::toNativeSeparators("/opt/ピルナモ game/kurage.wav"));
}

// Files the audio layer must never see: some of them would hang it. Each play must return at once, between
// and after real cues, and closing the layer must not wait either.
TEST(SoundCues, UnplayableFilesNeitherHangNorWait) {
  CueFolder folder;
  writeCues(folder);
  const QByteArray whole = wavOf({{440, 100}});
  writeFile(folder.file("empty.wav"), {});
  writeFile(folder.file("eleven.wav"), whole.left(11));
  // The header still claims 100 ms of samples.
  writeFile(folder.file("truncated.wav"), whole.left(44 + 200));
  writeFile(folder.file("text.wav"), "not a sound at all\n");
  QDir(folder.path()).mkdir("folder.wav");
  const char* const files[] = {"missing.wav",   "empty.wav", "eleven.wav",
                               "truncated.wav", "text.wav",  "folder.wav"};

  QElapsedTimer life;
  {
    QtSoundCues cues(folder.path());
    for (int round = 0; round < 2; ++round) {
      for (const char* bad : files) {
        EXPECT_LT(timedPlay(cues, "ei.wav"), kPlayBoundMs) << "ei.wav before " << bad;
        QTest::qWait(40);
        EXPECT_LT(timedPlay(cues, bad), kPlayBoundMs) << bad;
        QTest::qWait(40);
        EXPECT_LT(timedPlay(cues, "kurage.wav"), kPlayBoundMs) << "kurage.wav after " << bad;
      }
    }
    // Six cues in one contact test, as when five jellyfish are struck at once.
    QElapsedTimer burst;
    burst.start();
    cues.play("ei.wav");
    for (int i = 0; i < 5; ++i) cues.play("kurage.wav");
    EXPECT_LT(burst.elapsed(), kPlayBoundMs);
    QTest::qWait(100);
    life.start();
  }
  EXPECT_LT(life.elapsed(), 500) << "closing the cues waited";
}

// What the sink heard, as mono 16-bit samples at kRate.
std::vector<double> readRecording(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray b = f.readAll();
  // The recorder may be stopped before it fixes up its header, so take everything after "data".
  const qsizetype at = b.indexOf("data");
  std::vector<double> s;
  if (at < 0) return s;
  for (qsizetype i = at + 8; i + 1 < b.size(); i += 2)
    s.push_back(static_cast<int16_t>(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)) / 32768.0);
  return s;
}

// The amplitude of one frequency in a Hann-windowed stretch of samples.
double levelAt(const std::vector<double>& s, std::size_t from, std::size_t n, double hz) {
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

constexpr int kHopMs = 5, kWindowMs = 20;
constexpr std::size_t kHop = kRate * kHopMs / 1000, kWindow = kRate * kWindowMs / 1000;

// Stretches [first, last] in ms where a tone (hz > 0) or any sound (hz 0) is heard; shorter gaps are bridged.
struct Span {
  int first, last;
};
std::vector<Span> spansOf(const std::vector<double>& s, double hz, int bridgeMs, int fromMs = 0,
                          int toMs = 1 << 30) {
  std::vector<Span> spans;
  for (std::size_t at = std::size_t(fromMs) * kRate / 1000; at + kWindow <= s.size(); at += kHop) {
    const int ms = int(at * 1000 / kRate) + kWindowMs / 2;
    if (ms > toMs) break;
    double level;
    if (hz > 0) {
      level = levelAt(s, at, kWindow, hz);
    } else {
      double sum = 0;
      for (std::size_t i = at; i < at + kWindow; ++i) sum += s[i] * s[i];
      level = std::sqrt(2 * sum / kWindow);  // the amplitude of a sine with this power
    }
    // Half of the 0.5 that the test tones are made with.
    if (level < 0.25) continue;
    if (!spans.empty() && ms - spans.back().last <= bridgeMs)
      spans.back().last = ms;
    else
      spans.push_back({ms, ms});
  }
  return spans;
}

bool commandSays(const QString& program, const QStringList& args, QString* out = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(5000)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Step {
  const char* file;
  int afterMs;  // wait before this play, from the previous one
};

struct Expect {
  double hz;
  int minMs, maxMs;  // how long it is heard; 0, 0: never
};

struct Scenario {
  const char* name;
  std::vector<Step> steps;
  std::vector<Expect> expect;
  double cutHz = 0, thenHz = 0;  // when set: the second tone begins only once the first has stopped
};

// The monitor lags and may first deliver audio from before the recording started, so the scenarios are
// framed by a mark tone, and the recording runs until the closing mark has been heard.
constexpr double kMarkHz = 3000;
constexpr int kGapMs = 700;

TEST(SoundCuesRecorded, WholeCuesAreHeardAndANewCueCutsOffTheLast) {
  QString defaultSink;
  if (!commandSays("pactl", {"info"})) GTEST_SKIP() << "no PulseAudio server answers";
  if (!commandSays("pactl", {"get-default-sink"}, &defaultSink) || defaultSink != "cues")
    GTEST_SKIP() << "the server's default sink is not the null sink \"cues\"";

  CueFolder folder;
  writeCues(folder);
  writeFile(folder.file("mark.wav"), wavOf({{kMarkHz, 100}}));
  const double beepHz = QtSoundCues::kBeepHz;
  const Scenario scenarios[] = {
      {"ei whole", {{"ei.wav", 0}}, {{440, 180, 230}, {1250, 35, 70}}},
      {"kurage whole", {{"kurage.wav", 0}}, {{700, 180, 230}, {1900, 35, 70}}},
      {"kurage cuts off ei",
       {{"ei.wav", 0}, {"kurage.wav", 100}},
       {{440, 50, 150}, {1250, 0, 0}, {700, 180, 230}, {1900, 35, 70}},
       440,
       700},
      {"ei starts ei over", {{"ei.wav", 0}, {"ei.wav", 100}}, {{440, 250, 340}, {1250, 35, 70}}},
      {"a missing file beeps",
       {{"missing.wav", 0}},
       {{beepHz, QtSoundCues::kBeepMs - 30, QtSoundCues::kBeepMs + 20}}},
  };

  QTemporaryDir recDir;
  const QString recording = recDir.filePath("heard.wav");
  struct Recorder : QProcess {
    ~Recorder() override {
      terminate();
      waitForFinished(5000);
    }
  } recorder;
  // A low latency keeps the null sink rendering in small steps, as a sound card would.
  recorder.start("parec", {"-d", "cues.monitor", "--latency-msec=10", "--file-format=wav", "--format=s16le",
                           "--rate=" + QString::number(kRate), "--channels=1", recording});
  ASSERT_TRUE(recorder.waitForStarted(3000)) << "parec did not start";
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(recording).size() > 8000; }, 10000))
      << "nothing recorded from cues.monitor";
  QtSoundCues cues(folder.path());
  auto markHeard = [&](std::size_t times, int timeoutMs) {
    QElapsedTimer t;
    for (t.start(); t.elapsed() < timeoutMs; QTest::qWait(100))
      if (spansOf(readRecording(recording), kMarkHz, 20).size() >= times) return true;
    return false;
  };
  // The first samples may come before the monitor carries new sound: repeat the opening mark until it is
  // heard.
  bool opened = false;
  for (int attempt = 0; attempt < 4 && !opened; ++attempt) {
    cues.play("mark.wav");
    opened = markHeard(1, 2000);
  }
  ASSERT_TRUE(opened) << "the opening mark was not recorded";
  const std::size_t opening = spansOf(readRecording(recording), kMarkHz, 20).size();
  for (const Scenario& sc : scenarios) {
    QTest::qWait(kGapMs);
    for (const Step& step : sc.steps) {
      QTest::qWait(step.afterMs);
      EXPECT_LT(timedPlay(cues, step.file), kPlayBoundMs) << sc.name << ": " << step.file;
    }
  }
  QTest::qWait(kGapMs);
  cues.play("mark.wav");
  ASSERT_TRUE(markHeard(opening + 1, 10000)) << "the closing mark was not recorded";
  recorder.terminate();
  recorder.waitForFinished(5000);

  const std::vector<double> heard = readRecording(recording);
  const std::vector<Span> marks = spansOf(heard, kMarkHz, 20);
  const std::vector<Span> sounds =
      spansOf(heard, 0, kGapMs / 2, marks[opening - 1].last + 20, marks[opening].first - 20);
  ASSERT_EQ(sounds.size(), std::size(scenarios)) << "expected one burst of sound per scenario";
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    const Scenario& sc = scenarios[i];
    SCOPED_TRACE(sc.name);
    const int from = sounds[i].first - kWindowMs, to = sounds[i].last + kWindowMs;
    double peak = 0;
    for (std::size_t at = std::size_t(from) * kRate / 1000; at < std::size_t(to) * kRate / 1000; ++at)
      peak = std::max(peak, std::abs(heard.at(at)));
    std::printf("[%s] sound for %d ms, peak amplitude %.3f\n", sc.name, sounds[i].last - sounds[i].first,
                peak);
    for (const Expect& e : sc.expect) {
      int ms = 0;
      for (const Span& sp : spansOf(heard, e.hz, 20, from, to)) ms += sp.last - sp.first + kHopMs;
      std::printf("[%s] %.0f Hz heard for %d ms\n", sc.name, e.hz, ms);
      EXPECT_GE(ms, e.minMs) << e.hz << " Hz";
      EXPECT_LE(ms, e.maxMs) << e.hz << " Hz";
    }
    if (sc.cutHz > 0) {
      const auto cut = spansOf(heard, sc.cutHz, 20, from, to), then = spansOf(heard, sc.thenHz, 20, from, to);
      ASSERT_FALSE(cut.empty() || then.empty());
      EXPECT_GE(then.front().first, cut.back().last) << "the two cues overlap";
    }
  }
}

}  // namespace
}  // namespace pirunamo

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
