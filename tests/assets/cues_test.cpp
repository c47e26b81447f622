/*
 * Loads both cues with the game's loader to check their length, then compares the copies beside
 * the test program with the source files.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <string>

#include "sound/cue_file.h"

namespace {

// Through the game's own loader: each cue plays, and is short, as the spear's pick-up and strike are.
TEST(Cues, BothCuesPlayAndAreShort) {
  for (const char* name : {"ei.wav", "kurage.wav"}) {
    const pirunamo::sound::CueLoad load =
        pirunamo::sound::loadCue(PIRUNAMO_ASSETS_DIR "/cues/" + std::string(name));
    ASSERT_TRUE(load.cue) << name << ": " << load.problem;
    EXPECT_TRUE(load.problem.empty()) << name << ": " << load.problem;
    // The cast makes this a floating-point division whatever the rate's type, so fractions of a
    // second survive.
    const double seconds = double(load.cue->frames()) / pirunamo::sound::kStreamRate;
    EXPECT_GT(seconds, 0.05) << name;
    EXPECT_LT(seconds, 0.4) << name;
  }
}

TEST(Cues, BuildCopiesTheCuesBesideTheExecutable) {
  for (const char* name : {"ei.wav", "kurage.wav"}) {
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
    QFile copy(beside), source(QStringLiteral(PIRUNAMO_ASSETS_DIR "/cues/") + QLatin1String(name));
    // Both files must open: readAll() on an unopened file gives an empty array, and two of those
    // would compare equal.
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name;
    ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name;
    EXPECT_EQ(copy.readAll(), source.readAll()) << name;
  }
}

}  // namespace
