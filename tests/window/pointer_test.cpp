// The star pointer at the screen's scale: whole device pixels, no blur, hotspot on its arm's tip.
#include "window/pointer.h"

#include <QScreen>

#include "window/art/images.h"
#include "window/testing/window_fixture.h"

using namespace pirunamo;
using namespace pirunamo::window;

namespace {

// Each device pixel of the pointer is a pixel of the star under it or next to it, with nothing
// blended; at a whole ratio, exactly the one under it.
void checkPointer(const QCursor& pointer, qreal ratio) {
  const QImage star = assets::picture("cursor");
  const QImage got = pointer.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(got.size(), QSize(qRound(star.width() * ratio), qRound(star.height() * ratio)));
  QCOMPARE(pointer.pixmap().devicePixelRatio(), ratio);
  QCOMPARE(pointer.hotSpot(), QPoint(0, 0));
  QCOMPARE(qAlpha(got.pixel(0, 0)), 255);  // the hotspot is ink, the tip of an arm
  const int reach = ratio == std::floor(ratio) ? 0 : 1;
  for (int y = 0; y < got.height(); ++y)
    for (int x = 0; x < got.width(); ++x) {
      bool found = false;
      for (int dy = 0; dy <= reach && !found; ++dy)
        for (int dx = 0; dx <= reach && !found; ++dx)
          found = got.pixel(x, y) == star.pixel(std::min(int(x / ratio) + dx, star.width() - 1),
                                                std::min(int(y / ratio) + dy, star.height() - 1));
      QVERIFY2(found, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
}

QScreen* screenNamed(const QString& name) {
  for (QScreen* s : QGuiApplication::screens())
    if (s->name() == name) return s;
  qFatal("no screen %s", qPrintable(name));
}

}  // namespace

class PointerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void pointerIsTheStarInWholeDevicePixels_data();
  void pointerIsTheStarInWholeDevicePixels();
  void windowTakesTheScaleOfEachScreenItMovesTo();
};

void PointerTest::pointerIsTheStarInWholeDevicePixels_data() {
  QTest::addColumn<qreal>("ratio");
  for (const qreal r : {1.0, 1.25, 1.5, 2.0, 3.0}) QTest::addRow("%g", r) << r;
}

void PointerTest::pointerIsTheStarInWholeDevicePixels() {
  QFETCH(qreal, ratio);
  checkPointer(pointerAt(assets::picture("cursor"), ratio), ratio);
}

// The platform's two screens: plain at ratio 1 and doubled at ratio 2 (two_screens.json).
void PointerTest::windowTakesTheScaleOfEachScreenItMovesTo() {
  QScreen* const plain = screenNamed(QStringLiteral("plain"));
  QScreen* const doubled = screenNamed(QStringLiteral("doubled"));
  QCOMPARE(doubled->devicePixelRatio(), 2.0);
  ShownWindow s;
  for (QScreen* to : {plain, doubled, plain}) {
    s.handle()->setScreen(to);
    QCoreApplication::processEvents();
    QCOMPARE(s.w.devicePixelRatioF(), to->devicePixelRatio());
    checkPointer(s.w.cursor(), to->devicePixelRatio());
  }
}

QTEST_MAIN(PointerTest)
#include "pointer_test.moc"
