// A whole game played the same way every time: ticks, keys, presses anywhere, and a retry after
// each end, each step followed by the repaint it asks for. Used to compare what is on screen with a
// fresh render, and the screens of two builds with each other.
#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <functional>
#include <random>

#include "rules/system_seams.h"
#include "support/window/quiet_cues.h"
#include "support/window/window_fixture.h"
#include "window/field_window.h"
#include "window/looks.h"

namespace pirunamo::window {

class ScriptedGame {
 public:
  ScriptedGame() {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) qFatal("the window was never exposed");
    settle();
  }

  // Runs one step and returns a word for what it did. The window's own timers are stopped before
  // events are processed, so they never fire here.
  QString step() {
    const Playfield& f = w.field();
    const int roll = std::uniform_int_distribution(0, 99)(choice_);
    QString what;
    if (!f.timMove.Enabled && !f.Timer1.Enabled) {
      w.game().cmdRetry_Click();
      what = QStringLiteral("retry");
    } else if (roll < 55) {
      w.game().timMove_Timer();
      what = QStringLiteral("swim");
    } else if (roll < 85) {
      w.game().Timer1_Timer();
      what = QStringLiteral("swarm");
    } else if (roll < 95) {
      static constexpr int16_t keys[] = {37, 38, 39, 40, 100, 102, 104, 98, 103, 105, 97, 99, 85, 74, 75, 76};
      w.game().Form_Keyup(keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(choice_)], 0);
      what = QStringLiteral("key");
    } else {
      const float x = std::uniform_real_distribution<float>(0, kClientWidth * kTwipsPerPixel)(choice_);
      const float y = std::uniform_real_distribution<float>(0, kClientHeight * kTwipsPerPixel)(choice_);
      w.game().Form_Mousedown(1, 0, x, y);
      what = QStringLiteral("press");
    }
    w.refresh();
    settle();
    return what;
  }

  // What the screen shows now: the window's backing store, painted piece by piece.
  QImage screen() {
    return w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  // The same window drawn afresh, every object painted whole.
  QImage freshRender() { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  static QByteArray hash(const QImage& image) {
    return QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                    QCryptographicHash::Sha1)
        .toHex()
        .left(16);
  }

  StillClock clock;
  SystemRandom random{11};
  QuietCues sounds;
  FieldWindow w{clock, random, sounds};

 private:
  void settle() {
    w.findChild<QTimer*>(QStringLiteral("timMove"))->stop();
    w.findChild<QTimer*>(QStringLiteral("Timer1"))->stop();
    // Twice: a box that is shown asks for its repaint only once its show has been handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  std::mt19937 choice_{2024};
};

}  // namespace pirunamo::window
