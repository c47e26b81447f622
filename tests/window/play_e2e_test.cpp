// The real program on a real X display: it opens its window, takes keys and a press, and
// ends with exit status 0 when its window is closed from outside.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <optional>

#include "window/art/images.h"

namespace {

// The program's standard output, or nothing when it failed or hung.
std::optional<QString> run(const QString& program, const QStringList& args, const QString& display,
                           int timeoutMs = 10000) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return std::nullopt;
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

}  // namespace

class PlayTest : public QObject {
  Q_OBJECT

 private slots:
  void playsAndClosesCleanly();
};

void PlayTest::playsAndClosesCleanly() {
  const QString display = qEnvironmentVariable("PIRUNAMO_TEST_DISPLAY");
  if (display.isEmpty()) QSKIP("PIRUNAMO_TEST_DISPLAY is not set: no X display to play on");

  QProcess game;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  game.setProcessEnvironment(env);
  game.setProcessChannelMode(QProcess::ForwardedChannels);
  game.start(QStringLiteral(PIRUNAMO_EXE), {});
  QVERIFY(game.waitForStarted());
  auto stop = qScopeGuard([&] {
    if (game.state() != QProcess::NotRunning) {
      game.kill();
      game.waitForFinished();
    }
  });

  const QString id = run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "ピルナモ"}, display)
                         .value_or(QString())
                         .section('\n', 0, 0);
  QVERIFY2(!id.isEmpty(), "no window titled ピルナモ！ appeared");
  const QString geometry = run("xdotool", {"getwindowgeometry", id}, display).value_or(QString());
  QVERIFY2(geometry.contains("Geometry: 380x323"), qPrintable(geometry));
  QVERIFY2(geometry.contains("Position: 148,199"), qPrintable(geometry));

  run("xdotool", {"windowfocus", "--sync", id}, display);
  QVERIFY(
      run("xdotool", {"key", "--delay", "40", "Left", "k", "KP_8", "shift+u", "space"}, display).has_value());
  // A press in the open sea at the right, just above the spear's floor, where no jellyfish starts:
  // the spear comes to rest there.
  QVERIFY(run("xdotool", {"mousemove", "--window", id, "340", "225", "click", "3"}, display).has_value());
  // The press put the spear at y 225 px (3375 twips); it sinks 30 twips a step to rest at 3525, 235 px.
  // Its head lies beyond the window's right edge.
  pirunamo::assets::init();
  const QImage spear = pirunamo::assets::picture("Picture1(0)");
  const QString shot = QDir::temp().filePath(QStringLiteral("pirunamo-e2e-%1.png").arg(game.processId()));
  // The screenshot's pixels that differ from the spear at rest, pixel by pixel (the screenshot carries a
  // colour space the picture has not); -1 for no screenshot of the window's size.
  auto offFromTheSpearAtRest = [&] {
    const QImage image = run("import", {"-window", id, shot}, display) ? QImage(shot) : QImage();
    QFile::remove(shot);
    if (image.size() != QSize(380, 323)) return -1;
    const QRect shown = QRect(QPoint(340, 235), spear.size()) & image.rect();
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        differing += image.pixel(shown.topLeft() + QPoint(x, y)) != spear.pixel(x, y);
    return differing;
  };
  QTRY_COMPARE_WITH_TIMEOUT(offFromTheSpearAtRest(), 0, 10000);
  QVERIFY2(game.state() == QProcess::Running, "the game ended before its window was closed");

  QVERIFY(run(PIRUNAMO_PYTHON, {PIRUNAMO_CLOSE_WINDOW, id}, display).has_value());
  QVERIFY2(game.waitForFinished(10000), "the game did not end when its window was closed");
  QCOMPARE(game.exitStatus(), QProcess::NormalExit);
  QCOMPARE(game.exitCode(), 0);
}

QTEST_GUILESS_MAIN(PlayTest)
#include "play_e2e_test.moc"
