// The window routes presses and shows tips and its pointer as the layout says (layout/pointing.h),
// over the whole client area in a few states of a game: the widget Qt delivers a press to, whether
// Form_Mousedown runs for it, the tip a pause there shows, and the pointer.
#include <QHelpEvent>
#include <QToolTip>
#include <functional>
#include <set>

#include "layout/pointing.h"
#include "window/picture_widget.h"
#include "window/qt_looks.h"
#include "window/testing/window_fixture.h"

using namespace pirunamo;
using namespace pirunamo::window;

namespace {

// The first widget that a mouse event of the given kind is delivered to.
class FirstReceiver final : public QObject {
 public:
  explicit FirstReceiver(QEvent::Type type) : type_(type) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == type_ && !widget && o->isWidgetType()) widget = static_cast<QWidget*>(o);
    return false;
  }
  QWidget* widget = nullptr;

 private:
  QEvent::Type type_;
};

struct State {
  const char* name;
  std::function<void(Game&, Playfield&)> set;
};

// Loaded, she lies in the middle, the spear over もう一度's place and the jellyfish along the bottom.
const State kStates[] = {
    {"a game as loaded", [](Game&, Playfield&) {}},
    {"the spear over her, a jellyfish over both, another under the banner",
     [](Game&, Playfield& f) {
       f.Picture1[0].Move(2400, 2250);
       f.Label2[3].Left = 2500;
       f.Label2[3].Top = 2100;
       f.Label2[4].Top = 3900;
     }},
    {"the spear in her hand",
     [](Game&, Playfield& f) {
       f.Picture1[0].Visible = false;
       f.imgLurro.setPicture(f.imgyarillurro.picture());
     }},
    {"a game lost, jellyfish under もう一度 and the disabled spear over it",
     [](Game& g, Playfield&) { g.make(); }},
    {"a game lost, the spear enabled over もう一度",
     [](Game& g, Playfield& f) {
       g.make();
       f.Picture1[0].Enabled = true;
     }},
};

constexpr int kStep = 4;

}  // namespace

class RoutingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }
  void windowFollowsTheLayout_data();
  void windowFollowsTheLayout();
};

void RoutingTest::windowFollowsTheLayout_data() {
  QTest::addColumn<int>("state");
  for (int i = 0; i < int(std::size(kStates)); ++i) QTest::newRow(kStates[i].name) << i;
}

void RoutingTest::windowFollowsTheLayout() {
  QFETCH(int, state);
  ShownWindow s;
  // The presses the window hands to the session that run Form_Mousedown: the only handler a press
  // on the window runs, so the only one whose changes show.
  struct {
    int count = 0;
  } presses;
  s.w.onChanges = [&](const Changes& c) { presses.count += c.shown; };
  kStates[state].set(s.w.game(), s.f());
  s.w.refresh();
  const Playfield saved = s.f();
  const Label credit = layout::creditLine();
  const std::vector<layout::DrawnObject> stack = layout::stackOf(s.f(), credit);

  QWidget* const quit = s.button(QString::fromStdString(s.f().cmdQuit.Caption));
  QWidget* const retry = s.button(QString::fromStdString(s.f().cmdRetry.Caption));
  std::vector<QWidget*> boxes;
  for (QObject* child : s.w.children())
    if (auto* box = dynamic_cast<PictureWidget*>(child)) boxes.push_back(box);
  QCOMPARE(boxes.size(), size_t(5));
  const QCursor star = s.w.cursor();
  QCOMPARE(star.shape(), Qt::BitmapCursor);
  const QString noTip = QStringLiteral("(no tip shown here)");

  // Every few pixels, and on and just outside each edge of every object shown.
  std::set<int> columns, rows;
  auto edges = [&](const QRect& r) {
    columns.insert({r.left() - 1, r.left(), r.right(), r.right() + 1});
    rows.insert({r.top() - 1, r.top(), r.bottom(), r.bottom() + 1});
  };
  for (QWidget* child : s.w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) edges(child->geometry());
  for (const layout::DrawnObject& o : stack)
    if (o.visible()) edges(qRect(o.pixels()));
  for (int x = 0; x < kClientWidth; x += kStep) columns.insert(x);
  for (int y = 0; y < kClientHeight; y += kStep) rows.insert(y);
  columns.insert(kClientWidth - 1);
  rows.insert(kClientHeight - 1);

  FirstReceiver pressed(QEvent::MouseButtonPress), moved(QEvent::MouseMove);
  for (const int y : rows)
    for (const int x : columns) {
      if (x < 0 || x >= kClientWidth || y < 0 || y >= kClientHeight) continue;
      const QPoint p(x, y);
      if (p.isNull()) continue;  // QTest reads (0, 0) as the window's centre
      const QString where = QStringLiteral("at %1,%2").arg(x).arg(y);
      const layout::PressTaker taker = layout::pressAt(s.f(), stack, x * kTwipsPerPixel, y * kTwipsPerPixel);
      const layout::Hover hover = layout::hoverAt(s.f(), stack, x * kTwipsPerPixel, y * kTwipsPerPixel);

      // The pointer, and the tip Qt asks the widget under it for after a pause.
      moved.widget = nullptr;
      QTest::mouseMove(s.handle(), p);
      QVERIFY2(moved.widget, qPrintable(where));
      const QCursor shown = s.handle()->cursor();
      QVERIFY2(hover.pointer == layout::Pointer::Star && shown.shape() == Qt::BitmapCursor &&
                   shown.pixmap().cacheKey() == star.pixmap().cacheKey(),
               qPrintable(where));
      QToolTip::showText(s.w.mapToGlobal(p), noTip);
      QHelpEvent help(QEvent::ToolTip, moved.widget->mapFrom(&s.w, p), s.w.mapToGlobal(p));
      QCoreApplication::sendEvent(moved.widget, &help);
      const QString tip = hover.tip.empty() ? noTip : qText(hover.tip);
      QVERIFY2(QToolTip::text() == tip, qPrintable(where + QStringLiteral(": ") + QToolTip::text()));

      // The press, released away from any button so that none clicks.
      pressed.widget = nullptr;
      const int before = presses.count;
      QTest::mousePress(s.handle(), Qt::LeftButton, {}, p);
      QTest::mouseRelease(s.handle(), Qt::LeftButton, {}, QPoint(-50, -50));
      QWidget* const expected = taker.taker == layout::Taker::Quit         ? quit
                                : taker.taker == layout::Taker::Retry      ? retry
                                : taker.taker == layout::Taker::PictureBox ? boxes[taker.box]
                                                                           : &s.w;
      QVERIFY2(pressed.widget == expected, qPrintable(where));
      QVERIFY2((presses.count > before) == (taker.taker == layout::Taker::Form), qPrintable(where));
      if (presses.count > before) {
        s.f() = saved;
        s.w.refresh();
        presses.count = before + 1;
      }
    }
}

QTEST_MAIN(RoutingTest)
#include "routing_test.moc"
