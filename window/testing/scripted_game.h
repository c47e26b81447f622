// Games played by the random player the same way every time in the window, each step followed by the
// repaint it asks for. Used to compare what is on screen with a fresh render, and the screens of two
// builds with each other.
#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <string_view>

#include "play/dispatch.h"
#include "rules/system_seams.h"
#include "support/play/random_player.h"
#include "support/sound/quiet_cues.h"
#include "window/field_window.h"
#include "window/testing/window_fixture.h"

namespace pirunamo::window {

class ScriptedGame {
 public:
  ScriptedGame() {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) qFatal("the window was never exposed");
    settle();
  }

  // Runs the random player's next step and returns its word in a recording. The window's own timers
  // are stopped before events are processed, so they never fire here.
  QString step() {
    const HandlerCall call = player_.next(w.field());
    dispatch(w.game(), call);
    w.refresh();
    settle();
    const std::string_view word = kHandlerWords[call.kind];
    return QString::fromLatin1(word.data(), qsizetype(word.size()));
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
  Session session{Session::Play{clock, random}};
  FieldWindow w{session, sounds};

 private:
  void settle() {
    w.findChild<QTimer*>(QStringLiteral("ticks"))->stop();
    // Twice: a box that is shown asks for its repaint only once its show has been handled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  RandomPlayer player_{2024};
};

}  // namespace pirunamo::window
