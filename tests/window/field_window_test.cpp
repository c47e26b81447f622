// The window's routing of presses, its stacking on screen and the banner's scroll limits.
#include <QFontInfo>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

#include "record/dump.h"
#include "support/play/no_banner.h"
#include "window/art/glyphs.h"
#include "window/art/images.h"
#include "window/banner.h"
#include "window/qt_looks.h"
#include "window/testing/window_fixture.h"

using namespace pirunamo;
using namespace pirunamo::window;

namespace {

constexpr QRgb kSpearShaft = qRgb(255, 128, 64);  // the spear's orange row

int countColour(const QImage& img, const QRect& r, QRgb colour) {
  int n = 0;
  const QRect in = r.intersected(img.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

// Puts the mermaid and the spear where no other object lies.
void placeQuietly(Playfield& f) {
  f.imgLurro.Move(3000, 300);      // pixels 200..264 x 20..52
  f.Picture1[0].Move(4320, 1500);  // pixels 288..342 x 100..107
}

}  // namespace

class FieldWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }

  void fontNamesFindInstalledFaces();
  void glyphSheetHoldsWhatTheFontDraws();
  void pressRouting_data();
  void pressRouting();
  void spearPressDragsItsOutlineAndMovesNothing();
  void tooltipsOfDrawnObjects();
  void glyphIsDrawnOverTheMermaid();
  void creditLineLiesOverTheResultLabels();
  void spearPlacedOverTheBannerHidesBehindIt();
  void bandBelowThePictureShowsTheWindowColourAfterAGame();
  void movedSpriteLeavesNoTrailOnScreen();
  void bannerScrollStopsAtItsEnds();
  void artStaysCrispAtDevicePixelRatioTwo();
  void aReplayRunsNothingThePlayerAsks();
  void aHandlerThatThrowsStopsTheGameInsteadOfReachingTheEventLoop();
  void buttonsPaintTheirWholeRectangle_data();
  void buttonsPaintTheirWholeRectangle();
};

void FieldWindowTest::fontNamesFindInstalledFaces() {
  for (const QString& gothic : {kGothic, QStringLiteral("MS PGothic")})
    QCOMPARE(QFontInfo(QFont(gothic)).family(), QStringLiteral("IPAPGothic"));
  QCOMPARE(QFontInfo(QFont(kTimes)).family(), QStringLiteral("Liberation Serif"));
  // The default face shows Japanese, proportionally, and fits lblLabel2's caption in its 97 pixels.
  const QFont standard;
  QCOMPARE(QFontInfo(standard).pixelSize(), 12);
  QVERIFY(!QFontInfo(standard).fixedPitch());
  const QFontMetrics fm(standard);
  QVERIFY(fm.inFont(QChar(0x6642)));
  QVERIFY(fm.horizontalAdvance(QStringLiteral("かかった時間は、")) <= 97);
  QVERIFY(fm.horizontalAdvance(QStringLiteral("i")) < fm.horizontalAdvance(QStringLiteral("W")));
  // The jellyfish glyphs come through the gothic name.
  const QFontMetrics jelly(fontOf(kGothic, 64));
  for (char16_t g : {u'\uE009', u'\uE00A', u'\uE00B'}) QVERIFY(jelly.inFontUcs4(g));
}

// Where a press lands, and whether Form_Mousedown moves the spear there.
// The sheet made at build time stands in for the font while the jellyfish grow: every glyph at
// every size must be the one the font draws now.
void FieldWindowTest::glyphSheetHoldsWhatTheFontDraws() {
  for (std::string_view glyph : assets::kSheetGlyphs)
    for (int pixels = 1; pixels <= assets::kSheetLargest; ++pixels) {
      const QImage drawn = assets::drawGlyph(fontOf(kGothic, pixels), glyph).toImage();
      QVERIFY2(assets::sheetGlyph(glyph, pixels).toImage() == drawn,
               qPrintable(QStringLiteral("glyph %1 at %2 px")
                              .arg(glyph == Glyph::Swim1   ? 1
                                   : glyph == Glyph::Swim2 ? 2
                                                           : 3)
                              .arg(pixels)));
    }
  QVERIFY(assets::sheetGlyph(Glyph::Swim1, assets::kSheetLargest + 1).isNull());
  QVERIFY(assets::sheetGlyph("A", 20).isNull());
}

void FieldWindowTest::pressRouting_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("gameOver");
  QTest::addColumn<bool>("reachesHandler");

  QTest::newRow("open sea") << QPoint(340, 60) << int(Qt::LeftButton) << false << true;
  QTest::newRow("open sea, right button") << QPoint(340, 60) << int(Qt::RightButton) << false << true;
  QTest::newRow("open sea, middle button") << QPoint(340, 60) << int(Qt::MiddleButton) << false << true;
  QTest::newRow("reef band below the picture") << QPoint(150, 282) << int(Qt::LeftButton) << false << true;
  QTest::newRow("mermaid") << QPoint(230, 30) << int(Qt::LeftButton) << false << false;
  QTest::newRow("jellyfish square, off its glyph")
      << QPoint(17, 201) << int(Qt::LeftButton) << false << false;
  QTest::newRow("credit line") << QPoint(110, 170) << int(Qt::LeftButton) << false << false;
  QTest::newRow("banner") << QPoint(200, 300) << int(Qt::LeftButton) << false << true;
  QTest::newRow("after a game: result label") << QPoint(200, 175) << int(Qt::LeftButton) << true << false;
  QTest::newRow("after a game: disabled spear") << QPoint(300, 103) << int(Qt::LeftButton) << true << true;
  QTest::newRow("after a game: where the banner was")
      << QPoint(150, 282) << int(Qt::RightButton) << true << true;
}

void FieldWindowTest::pressRouting() {
  QFETCH(QPoint, at);
  QFETCH(int, button);
  QFETCH(bool, gameOver);
  QFETCH(bool, reachesHandler);
  ShownWindow s;
  placeQuietly(s.f());
  if (gameOver) s.w.game().make();
  s.w.refresh();

  s.press(at, Qt::MouseButton(button));
  s.release(at, Qt::MouseButton(button));

  const pirunamo::PictureBox& spear = s.f().Picture1[0];
  if (reachesHandler) {
    QCOMPARE(double(spear.Left), at.x() * kTwipsPerPixel);
    QCOMPARE(double(spear.Top), at.y() * kTwipsPerPixel);
  } else {
    QCOMPARE(double(spear.Left), 4320.0);
    QCOMPARE(double(spear.Top), 1500.0);
  }
}

void FieldWindowTest::spearPressDragsItsOutlineAndMovesNothing() {
  ShownWindow s;
  placeQuietly(s.f());
  s.w.refresh();
  const QImage before = s.shot();

  s.press(QPoint(300, 103));
  QTest::mouseMove(s.handle(), QPoint(150, 40));
  const QImage dragging = s.shot();
  s.release(QPoint(150, 40));
  const QImage after = s.shot();

  QCOMPARE(double(s.f().Picture1[0].Left), 4320.0);
  QCOMPARE(double(s.f().Picture1[0].Top), 1500.0);
  // The outline followed the pointer 150 px left and 63 px up, and went away on release.
  const QRect outline(138, 37, 54, 7);
  QVERIFY(dragging.copy(outline) != before.copy(outline));
  QCOMPARE(after.copy(outline), before.copy(outline));
  QCOMPARE(countColour(after, QRect(288, 100, 54, 7), kSpearShaft),
           countColour(before, QRect(288, 100, 54, 7), kSpearShaft));
}

void FieldWindowTest::tooltipsOfDrawnObjects() {
  ShownWindow s;
  placeQuietly(s.f());
  s.w.refresh();
  const struct {
    QPoint at;
    QString tip;
  } cases[] = {
      {QPoint(230, 30), QStringLiteral("矢印キー（←↑→↓）で方向替え。（テンキーも可）")},
      {QPoint(17, 201), QStringLiteral("みどりクラゲ")},
      {QPoint(257, 210), QStringLiteral("黄クラゲ")},
      {QPoint(20, 165), QStringLiteral("mailto:ronvi@example.org")},
  };
  for (const auto& c : cases) {
    QHelpEvent help(QEvent::ToolTip, c.at, s.w.mapToGlobal(c.at));
    QCoreApplication::sendEvent(&s.w, &help);
    QCOMPARE(QToolTip::text(), c.tip);
  }
}

void FieldWindowTest::glyphIsDrawnOverTheMermaid() {
  ShownWindow s;
  // The green jellyfish (48 pt, a 64-pixel square at 16, 200) over the mermaid's upper half.
  s.f().imgLurro.Move(240, 3000);
  s.w.refresh();
  const QImage shot = s.shot();
  const QRect herUpperHalf(16, 200, 64, 32);
  const int green = countColour(shot, herUpperHalf, qColour(layout::kJellyLooks[3].colour).rgb());
  QVERIFY2(green > 20, qPrintable(QString::number(green)));
  // Only the glyph's inked pixels cover her: between them her own pixels still show.
  const QImage her = assets::picture(s.f().imgLurro.picture().source()).copy(0, 0, 64, 32);
  int herOwn = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x)
      herOwn += her.pixel(x, y) != qRgb(64, 0, 255) && shot.pixel(16 + x, 200 + y) == her.pixel(x, y);
  QVERIFY2(herOwn > 50, qPrintable(QString::number(herOwn)));
}

void FieldWindowTest::creditLineLiesOverTheResultLabels() {
  ShownWindow s;
  placeQuietly(s.f());
  s.w.game().make();
  s.w.refresh();
  const QImage shot = s.shot();
  // Where "ronvi" crosses the green result message, its red letters show.
  const QRect overlap(96, 168, 26, 17);
  QVERIFY(countColour(shot, overlap, qRgb(0, 255, 0)) > 0);
  QVERIFY(countColour(shot, overlap, qRgb(255, 0, 0)) > 10);
}

void FieldWindowTest::spearPlacedOverTheBannerHidesBehindIt() {
  ShownWindow s;
  placeQuietly(s.f());
  s.w.refresh();
  s.press(QPoint(150, 290));
  s.release(QPoint(150, 290));
  const QRect spear(150, 290, 54, 7);
  QCOMPARE(countColour(s.shot(), spear, kSpearShaft), 0);

  s.f().Text1.Visible = false;
  s.w.refresh();
  QVERIFY(countColour(s.shot(), spear, kSpearShaft) > 20);
}

void FieldWindowTest::bandBelowThePictureShowsTheWindowColourAfterAGame() {
  ShownWindow s;
  s.w.game().make();
  s.w.refresh();
  const QImage shot = s.shot();
  for (QPoint p : {QPoint(2, 281), QPoint(60, 300), QPoint(170, 322)})
    QCOMPARE(QColor(shot.pixel(p)), QColor(72, 0, 255));
  QCOMPARE(QColor(assets::picture("background").pixel(2, 2)), QColor(64, 0, 255));
}

// Only what changed is repainted: the screen, not a fresh render, must show the sea where she was.
void FieldWindowTest::movedSpriteLeavesNoTrailOnScreen() {
  ShownWindow s;
  placeQuietly(s.f());
  s.w.refresh();
  auto screen = [&](const QRect& r) {
    return s.w.screen()->grabWindow(s.w.winId()).toImage().convertToFormat(QImage::Format_RGB32).copy(r);
  };
  const QRect first(200, 20, 64, 32);
  const QImage sea = assets::picture("background").convertToFormat(QImage::Format_RGB32).copy(first);
  QTRY_COMPARE(screen(first), s.shot().copy(first));
  QVERIFY(screen(first) != sea);

  s.f().imgLurro.Move(3000, 1200);
  s.f().Label2[0].setFontSize(Points::whole(30));  // a jellyfish that grows repaints its new square too
  s.w.refresh();
  QTRY_COMPARE(screen(first), sea);
  for (const QRect r : {QRect(200, 80, 64, 32), QRect(256, 208, 40, 40)})
    QTRY_COMPARE(screen(r), s.shot().copy(r));
}

void FieldWindowTest::bannerScrollStopsAtItsEnds() {
  ShownWindow s;
  Banner& banner = s.w.banner();
  placeQuietly(s.f());
  QCOMPARE(banner.topLine().blockNumber(), 0);

  s.f().direction = Direction::Down;  // toward earlier lines: nothing before line 1
  s.w.game().Timer1_Timer();
  s.w.refresh();
  QCOMPARE(banner.topLine().blockNumber(), 0);

  s.f().direction = Direction::Up;  // toward later lines
  for (int tick = 1; tick <= 11; ++tick) {
    s.w.game().Timer1_Timer();
    QCOMPARE(banner.topLine().blockNumber(), tick);
  }
  QVERIFY(banner.topLine().text().isEmpty());
  QVERIFY(!banner.topLine().next().isValid());
  s.w.game().Timer1_Timer();
  QCOMPARE(banner.topLine().blockNumber(), 11);

  // Sideways by whole characters.
  const int start = banner.horizontalScrollBar()->value();
  s.f().direction = Direction::Right;
  s.w.game().Timer1_Timer();
  s.w.game().Timer1_Timer();
  QCOMPARE(banner.horizontalScrollBar()->value() - start, 2 * banner.fontMetrics().averageCharWidth());
}

void FieldWindowTest::artStaysCrispAtDevicePixelRatioTwo() {
  ShownWindow s;
  placeQuietly(s.f());
  s.w.refresh();
  QImage big(2 * kClientWidth, 2 * kClientHeight, QImage::Format_RGB32);
  big.setDevicePixelRatio(2);
  s.w.render(&big);
  const QImage art = assets::picture("imgLFLurro(0)").convertToFormat(QImage::Format_RGB32);
  QCOMPARE(art.size(), QSize(64, 32));
  for (int y = 0; y < art.height(); ++y)
    for (int x = 0; x < art.width(); ++x)
      for (int d = 0; d < 4; ++d)
        QCOMPARE(big.pixel(2 * (200 + x) + d % 2, 2 * (20 + y) + d / 2), art.pixel(x, y));
}

// While a replay plays the game, the window's own timers, keys, presses and both buttons run nothing.
void FieldWindowTest::aReplayRunsNothingThePlayerAsks() {
  // A recording of a game that only loaded, played back: it ends at once and the field stays.
  StillClock clock;
  SystemRandom random{7};
  QuietCues sounds;
  NoBanner banner;
  Session recorded{Session::Play{clock, random, Session::Play::Record::InMemory}};
  recorded.start(0, banner);
  Session replay{Session::PlayBack{"the recording", {}, nullptr, recorded.recording()}};
  FieldWindow w(replay, sounds);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTRY_VERIFY(replay.replayEnded());
  w.game().make();  // the buttons are shown
  w.field().timMove.Enabled = w.field().Timer1.Enabled = true;
  w.refresh();
  QVERIFY(!w.findChild<QTimer*>(QStringLiteral("ticks"))->isActive());
  const std::string before = dumpJson(w.field(), {});

  QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, {340, 60});
  QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, {340, 60});
  for (const int key : {Qt::Key_Left, Qt::Key_Up}) {
    QTest::keyClick(w.windowHandle(), static_cast<Qt::Key>(key));
    QTest::qWait(20);  // the held-back release comes out
  }
  for (QPushButton* b : w.findChildren<QPushButton*>()) b->click();
  QCoreApplication::processEvents();

  QCOMPARE(dumpJson(w.field(), {}), before);
  QVERIFY(w.isVisible());
}

// A random source that gives out after a few numbers, as a replay's would at the end of its draws.
class RunningDry final : public RandomSource {
 public:
  double draw() override {
    if (left_-- == 0) throw std::runtime_error("no draw queued");
    return 0.5;
  }
  void reseed(OleDate) override {}

 private:
  int left_ = 3;
};

void FieldWindowTest::aHandlerThatThrowsStopsTheGameInsteadOfReachingTheEventLoop() {
  StillClock clock;
  RunningDry random;
  QuietCues sounds;
  Session session{Session::Play{clock, random}};
  FieldWindow w(session, sounds);  // Form_Load takes what there is, and more
  QVERIFY(w.failed());
  const std::string after = dumpJson(w.field(), {});
  session.advance(1e6);  // nothing more runs
  session.keyUp(int16_t{37}, int16_t{0});
  QCOMPARE(dumpJson(w.field(), {}), after);
  QVERIFY(!w.findChild<QTimer*>(QStringLiteral("ticks"))->isActive());
}

void FieldWindowTest::buttonsPaintTheirWholeRectangle_data() {
  QTest::addColumn<bool>("retry");
  QTest::addColumn<QString>("state");
  for (const bool retry : {true, false})
    for (const char* state : {"resting", "focused", "pressed"})
      QTest::addRow("%s, %s", retry ? "retry" : "quit", state) << retry << QString::fromLatin1(state);
}

// Each button covers its whole rectangle with its own paint, in each state it can be seen in: no
// strip of the result labels or the sea shows around it.
void FieldWindowTest::buttonsPaintTheirWholeRectangle() {
  QFETCH(bool, retry);
  QFETCH(QString, state);
  ShownWindow s;
  s.w.game().make();
  for (pirunamo::PictureBox& spear : s.f().Picture1) spear.Visible = false;  // the spear lies over もう一度
  s.w.refresh();
  QPushButton* b = s.button(QString::fromStdString(retry ? s.f().cmdRetry.Caption : s.f().cmdQuit.Caption));
  if (state == QLatin1String("focused")) b->setFocus();
  if (state == QLatin1String("pressed")) b->setDown(true);
  QCOMPARE(b->hasFocus(), state == QLatin1String("focused"));

  // The button's own paint, on a clear image: a pixel left clear is one it leaves to what lies behind.
  QImage own(b->size(), QImage::Format_ARGB32);
  own.fill(Qt::transparent);
  b->render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
  const QImage shot = s.shot();
  for (int y = 0; y < own.height(); ++y)
    for (int x = 0; x < own.width(); ++x) {
      const QString at = QStringLiteral("%1,%2 of %3").arg(x).arg(y).arg(b->text());
      QVERIFY2(qAlpha(own.pixel(x, y)) == 255, qPrintable(at + QStringLiteral(" is left unpainted")));
      QVERIFY2(shot.pixel(b->geometry().topLeft() + QPoint(x, y)) == own.pixel(x, y),
               qPrintable(at + QStringLiteral(" shows something else on screen")));
    }
}

QTEST_MAIN(FieldWindowTest)
#include "field_window_test.moc"
