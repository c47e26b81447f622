// A playfield window on the offscreen platform with a still clock, silent cues and its
// timers stopped, driven through its window handle as the platform would drive it.
#pragma once

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "play/dispatch.h"
#include "rules/system_seams.h"
#include "support/sound/quiet_cues.h"
#include "window/app_setup.h"
#include "window/field_window.h"

namespace pirunamo::window {

class StillClock final : public Clock {
 public:
  OleDate now() override { return OleDate{45000.5}; }
};

struct ShownWindow {
  StillClock clock;
  SystemRandom random{7};
  QuietCues sounds;
  Session session;
  FieldWindow w;

  // record: how the session records the game (tests read the recording from memory).
  explicit ShownWindow(Session::Play::Record record = Session::Play::Record::No)
      : session(Session::Play{clock, random, record}), w(session, sounds) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) qFatal("the window was never exposed");
    stopTimers();
  }
  Playfield& f() { return w.field(); }
  // Runs a handler by hand, as a tick or the player would, and shows what it did.
  void run(const HandlerCall& call) {
    dispatch(w.game(), call);
    w.refresh();
  }
  QWindow* handle() { return w.windowHandle(); }

  // Ticks are run by hand in the tests.
  void stopTimers() {
    f().timMove.Enabled = false;
    f().Timer1.Enabled = false;
    w.refresh();
  }
  void press(QPoint at, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(handle(), b, {}, at); }
  void release(QPoint at, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(handle(), b, {}, at); }
  void key(QEvent::Type type, int key, quint64 time, Qt::KeyboardModifiers mods = {}, bool repeat = false) {
    QKeyEvent e(type, key, mods, 0, 0, 0, QString(), repeat);
    e.setTimestamp(time);
    QCoreApplication::sendEvent(handle(), &e);
  }
  void keyUp(int k, quint64 time) {
    key(QEvent::KeyPress, k, time);
    key(QEvent::KeyRelease, k, time + 40);
  }
  QPushButton* button(const QString& caption) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
      if (b->text() == caption) return b;
    qFatal("no button captioned %s", qPrintable(caption));
  }
  QImage shot() {
    QCoreApplication::processEvents();
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

}  // namespace pirunamo::window
