// The frame paints the window's widgets exactly as the window shows them: buttons, picture boxes,
// the banner at its scrolls and the drag outline, compared with a grab of the real window. Only the
// pixels inside the visible widgets are compared (the drawn layer around them is the frame's other
// half), except for the outline, which is compared by what it changes wherever it lies.
#include <QDir>
#include <QScrollBar>
#include <vector>

#include "frame/frame.h"
#include "layout/stacking.h"
#include "window/banner.h"
#include "window/picture_widget.h"
#include "window/testing/window_fixture.h"

using namespace pirunamo;
using namespace pirunamo::window;
using frame::BannerView;
using frame::Frame;
using frame::WidgetStates;
using Button = WidgetStates::Button;

namespace {

// The frame beside the window it copies: the frame's banner view is scrolled with the window's.
struct Both {
  ShownWindow s;
  Label credit = layout::creditLine();
  Frame frame{s.f(), credit};
  BannerView view;
  WidgetStates states;

  void scroll(int chars, int lines, int times) {
    for (int k = 0; k < times; ++k) {
      s.w.banner().scroll(chars, lines);
      view.scroll(chars, lines);
    }
  }
  QImage painted() {
    std::vector<uint8_t> rgba(Frame::kBytes);
    frame.paint(view, states, rgba);
    return QImage(rgba.data(), Frame::kWidth, Frame::kHeight, QImage::Format_RGBA8888)
        .convertToFormat(QImage::Format_RGB32);
  }
  // The rectangles of the window's visible widgets, the outline's aside.
  QRegion widgets() {
    QRegion r;
    for (QWidget* c : s.w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisible() && !dynamic_cast<DragOutline*>(c)) r += c->geometry();
    return r & s.w.rect();
  }
  DragOutline& outline() {
    for (QWidget* c : s.w.findChildren<QWidget*>())
      if (auto* o = dynamic_cast<DragOutline*>(c)) return *o;
    qFatal("the window has no drag outline");
  }
  void endGame() {
    s.w.game().make();
    s.w.refresh();
    QApplication::setActiveWindow(&s.w);
    if (!QTest::qWaitForWindowActive(&s.w)) qFatal("the window never became active");
  }
};

// The first pixel of `where` at which the two differ, as a failure message; both are saved.
QString firstDifference(const QImage& frame, const QImage& shot, const QRegion& where, const QString& what) {
  for (const QRect& r : where)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (frame.pixel(x, y) != shot.pixel(x, y)) {
          frame.save(QDir::temp().filePath(QStringLiteral("widgets-frame.png")));
          shot.save(QDir::temp().filePath(QStringLiteral("widgets-window.png")));
          return QStringLiteral("%1: pixel (%2, %3) is %4 in the frame, %5 in the window; both saved in %6")
              .arg(what)
              .arg(x)
              .arg(y)
              .arg(frame.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
              .arg(shot.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
              .arg(QDir::tempPath());
        }
  return {};
}

QImage changes(const QImage& a, const QImage& b) {
  QImage out(a.size(), QImage::Format_Mono);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) out.setPixel(x, y, a.pixel(x, y) != b.pixel(x, y));
  return out;
}

}  // namespace

class WidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void theStartingWindowsSpearAndBannerMatch();
  void theBannerMatchesWhereverTheRulesScrollIt_data();
  void theBannerMatchesWhereverTheRulesScrollIt();
  void theButtonsMatchWhenFocusedOrHeldDownAfterAGameEnds_data();
  void theButtonsMatchWhenFocusedOrHeldDownAfterAGameEnds();
  void theDragOutlineInvertsWhatTheWindowsDoesWhereverItLies();
};

void WidgetsTest::theStartingWindowsSpearAndBannerMatch() {
  Both b;
  const QString d = firstDifference(b.painted(), b.s.shot(), b.widgets(), QStringLiteral("the start"));
  QVERIFY2(d.isEmpty(), qPrintable(d));
}

// Steps of the swarm tick's scroll: (characters, lines) a step, so many steps, then another run.
void WidgetsTest::theBannerMatchesWhereverTheRulesScrollIt_data() {
  QTest::addColumn<QList<int>>("steps");  // chars, lines, times, ...
  QTest::newRow("sideways and down") << QList<int>{1, 0, 5, 0, 1, 3};
  QTest::newRow("at the far end sideways") << QList<int>{1, 0, 100};
  QTest::newRow("a character back from the far end") << QList<int>{1, 0, 100, -1, 0, 1};
  QTest::newRow("back from the far end to the start") << QList<int>{1, 0, 100, -1, 0, 100};
  QTest::newRow("at the last line") << QList<int>{0, 1, 100};
  QTest::newRow("a line back from the last") << QList<int>{0, 1, 100, 0, -1, 1};
  QTest::newRow("at both far ends") << QList<int>{1, 0, 100, 0, 1, 100};
  QTest::newRow("past the start both ways") << QList<int>{1, 1, 2, -1, -1, 5};
}

void WidgetsTest::theBannerMatchesWhereverTheRulesScrollIt() {
  QFETCH(QList<int>, steps);
  Both b;
  for (qsizetype k = 0; k + 2 < steps.size(); k += 3) b.scroll(steps[k], steps[k + 1], steps[k + 2]);
  QCOMPARE(b.view.across(), b.s.w.banner().horizontalScrollBar()->value());
  QCOMPARE(b.view.down(), b.s.w.banner().verticalScrollBar()->value());
  const QString d =
      firstDifference(b.painted(), b.s.shot(), b.widgets(), QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY2(d.isEmpty(), qPrintable(d));
}

void WidgetsTest::theButtonsMatchWhenFocusedOrHeldDownAfterAGameEnds_data() {
  QTest::addColumn<int>("focus");  // a Button
  QTest::addColumn<bool>("pressed");
  QTest::newRow("neither focused") << int(Button::None) << false;
  QTest::newRow("retry focused") << int(Button::Retry) << false;
  QTest::newRow("quit focused") << int(Button::Quit) << false;
  QTest::newRow("retry held down") << int(Button::Retry) << true;
  QTest::newRow("quit held down") << int(Button::Quit) << true;
}

void WidgetsTest::theButtonsMatchWhenFocusedOrHeldDownAfterAGameEnds() {
  QFETCH(int, focus);
  QFETCH(bool, pressed);
  Both b;
  b.endGame();
  b.s.w.setFocus();
  if (focus != int(Button::None)) {
    QPushButton* button = b.s.button(QString::fromStdString(
        focus == int(Button::Retry) ? b.s.f().cmdRetry.Caption : b.s.f().cmdQuit.Caption));
    if (pressed)
      b.s.press(button->geometry().center());  // the pointer gives it the focus too
    else
      button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    QCOMPARE(button->isDown(), pressed);
  }
  b.states.focus = static_cast<Button>(focus);
  b.states.down = pressed ? b.states.focus : Button::None;
  const QString d =
      firstDifference(b.painted(), b.s.shot(), b.widgets(), QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY2(d.isEmpty(), qPrintable(d));
}

void WidgetsTest::theDragOutlineInvertsWhatTheWindowsDoesWhereverItLies() {
  Both b;
  const pirunamo::PictureBox& spear = b.s.f().Picture1[0];
  const QRect box(layout::px(spear.Left), layout::px(spear.Top), 54, 7);
  const QImage frameBefore = b.painted(), shotBefore = b.s.shot();
  b.s.press(box.center());  // picks the spear up: the outline lies on it
  // Then wherever the pointer takes it: over the banner, over the window's edges and corners.
  for (QPoint offset :
       {QPoint(0, 0), QPoint(-140, 30), QPoint(80, 0), QPoint(-300, 80), QPoint(0, -245), QPoint(90, -238)}) {
    if (!offset.isNull()) b.outline().showAt(box.translated(offset));
    const QRect at = box.translated(offset);
    b.states.outline = layout::PixelRect{at.x(), at.y(), at.width(), at.height()};
    const QImage frame = b.painted(), shot = b.s.shot();
    const QString what = QStringLiteral("the outline at (%1, %2)").arg(at.x()).arg(at.y());
    const QString d = firstDifference(frame, shot, b.widgets(), what);
    QVERIFY2(d.isEmpty(), qPrintable(d));
    const QImage inverted = changes(frame, frameBefore), shown = changes(shot, shotBefore);
    QVERIFY2(inverted == shown,
             qPrintable(what + QStringLiteral(": inverts other pixels than the window's")));
  }
}

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
