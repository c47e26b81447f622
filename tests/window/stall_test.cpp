// A stopped program (a laptop lid, a debugger: SIGSTOP, and SIGCONT two seconds later) goes on with
// one tick of each timer, not a burst of the ones it missed, and its screen is right afterwards.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTest>

#include "window/app_setup.h"
#include "window/testing/scripted_game.h"

using namespace pirunamo::window;

class StallTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void aStoppedGameGoesOnWithOneTickOfEachTimer();
};

void StallTest::aStoppedGameGoesOnWithOneTickOfEachTimer() {
  ScriptedGame game;
  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> swims, swarms;
  game.w.onChanges = [&](const pirunamo::Changes& c) {
    if (c.ticks & pirunamo::Changes::kSwim) swims.push_back(clock.elapsed());
    if (c.ticks & pirunamo::Changes::kSwarm) swarms.push_back(clock.elapsed());
  };
  game.w.refresh();  // the window's own timers run from here
  QVERIFY(game.w.findChild<QTimer*>(QStringLiteral("ticks"))->isActive());
  QTest::qWait(300);  // the timers run at their pace for a while before the stop

  // A helper wakes the program two seconds after it has stopped itself.
  const pid_t self = getpid();
  const pid_t waker = fork();
  QVERIFY(waker >= 0);
  if (waker == 0) {
    usleep(2000000);
    kill(self, SIGCONT);
    _exit(0);
  }
  const qint64 stoppedAt = clock.elapsed();
  raise(SIGSTOP);
  waitpid(waker, nullptr, 0);
  const qint64 wokeAt = clock.elapsed();
  QVERIFY2(wokeAt - stoppedAt >= 1900, "the program was not stopped");

  QTest::qWait(100);  // the ticks of the first 100 ms awake are what is counted
  const auto after = [&](const std::vector<qint64>& ticks, qint64 from, qint64 to) {
    return std::count_if(ticks.begin(), ticks.end(), [&](qint64 t) { return t >= from && t < to; });
  };
  // In the first 100 ms awake: the late tick and the next two or three at pace, not 66 and 40.
  QVERIFY2(after(swims, wokeAt, wokeAt + 100) <= 5,
           qPrintable(QString::number(after(swims, wokeAt, wokeAt + 100))));
  QVERIFY2(after(swarms, wokeAt, wokeAt + 100) <= 3,
           qPrintable(QString::number(after(swarms, wokeAt, wokeAt + 100))));
  QVERIFY(after(swims, wokeAt, wokeAt + 100) >= 1);

  game.w.onChanges = nullptr;
  game.w.field().timMove.Enabled = game.w.field().Timer1.Enabled = false;
  game.w.refresh();
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  QCOMPARE(game.screen(), game.freshRender());
}

QTEST_MAIN(StallTest)
#include "stall_test.moc"
