// Only what changed is repainted, and the screen must still show exactly what a full render shows:
// checked after every step of a scripted game with its ends and retries.
#include <QDir>

#include "window/app_setup.h"
#include "window/testing/scripted_game.h"

using namespace pirunamo::window;

class RepaintTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void screenEqualsAFreshRenderAfterEveryStep();
};

void RepaintTest::screenEqualsAFreshRenderAfterEveryStep() {
  ScriptedGame game;
  int ends = 0;
  for (int n = 1; n <= 3000; ++n) {
    const QString what = game.step();
    ends += what == QLatin1String("retry");
    const QImage screen = game.screen(), fresh = game.freshRender();
    if (screen != fresh) {
      screen.save(QDir::temp().filePath(QStringLiteral("repaint-screen.png")));
      fresh.save(QDir::temp().filePath(QStringLiteral("repaint-fresh.png")));
      QFAIL(
          qPrintable(QStringLiteral("step %1 (%2): the screen differs from a fresh render; both saved in %3")
                         .arg(n)
                         .arg(what, QDir::tempPath())));
    }
  }
  QVERIFY2(ends >= 2, "the script should have played through at least two ends of a game");
}

QTEST_MAIN(RepaintTest)
#include "repaint_test.moc"
