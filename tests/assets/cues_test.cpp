#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdint>

namespace {

struct Wav {
  int format = 0, channels = 0, rate = 0, bits = 0;
  qint64 dataBytes = -1;
};

std::uint32_t le(const QByteArray& b, qsizetype at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | std::uint8_t(b[at + i]);
  return v;
}

// Walks the RIFF chunks as a player would; a file it can't read gives format 0.
Wav parse(const QString& path) {
  QFile f(path);
  Wav w;
  if (!f.open(QIODevice::ReadOnly)) return w;
  const QByteArray b = f.readAll();
  if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") return w;
  for (qsizetype at = 12; at + 8 <= b.size();) {
    const QByteArray id = b.mid(at, 4);
    const qsizetype size = le(b, at + 4, 4);
    if (at + 8 + size > b.size()) return Wav{};
    if (id == "fmt ") {
      w.format = int(le(b, at + 8, 2));
      w.channels = int(le(b, at + 10, 2));
      w.rate = int(le(b, at + 12, 4));
      w.bits = int(le(b, at + 22, 2));
    } else if (id == "data") {
      w.dataBytes = size;
    }
    at += 8 + size + (size & 1);
  }
  return w;
}

TEST(Cues, BothCuesAreShortSixteenBitPcm) {
  for (const char* name : {"ei.wav", "kurage.wav"}) {
    const Wav w = parse(QStringLiteral(PIRUNAMO_ASSETS_DIR "/cues/") + QLatin1String(name));
    EXPECT_EQ(w.format, 1) << name;
    EXPECT_EQ(w.bits, 16) << name;
    ASSERT_GT(w.channels * w.rate, 0) << name;
    const double seconds = double(w.dataBytes) / (w.channels * w.rate * 2);
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 0.4) << name;
  }
}

TEST(Cues, BuildCopiesTheCuesBesideTheExecutable) {
  for (const char* name : {"ei.wav", "kurage.wav"}) {
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    QFile copy(beside), source(QStringLiteral(PIRUNAMO_ASSETS_DIR "/cues/") + QLatin1String(name));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name;
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(copy.readAll(), source.readAll()) << name;
  }
}

}  // namespace
