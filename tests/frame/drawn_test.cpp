// The frame's drawn layer against the window's own drawing: the surface, the pictures and the labels,
// on every pixel the window's widgets leave uncovered, in the states a game passes through.
#include <QDir>
#include <algorithm>
#include <functional>
#include <vector>

#include "frame/frame.h"
#include "layout/stacking.h"
#include "rules/clock_time.h"
#include "window/banner.h"
#include "window/picture_widget.h"
#include "window/testing/window_fixture.h"

using namespace pirunamo;
using namespace pirunamo::window;

namespace {

constexpr int kSecondsPerDay = 86400;

void place(Label& l, double left, double top) {
  l.Left = left;
  l.Top = top;
}

// The spear laid in her hand, so that the next swim tick gives it to her.
void spearToHand(Playfield& f) {
  f.Picture1[0].Move(f.imgLurro.Left + 100, f.imgLurro.Top + 170);
  f.Picture1[0].Visible = true;
}

// A jellyfish where the spear in her hand strikes it.
void jellyOnSpear(Playfield& f, size_t i) {
  // Each jellyfish is shifted and sized by its index: number 2 lies 200 - 80 = 120 twips left of
  // her left edge, at 30 + 10 = 40 points.
  place(f.Label2[i], f.imgLurro.Left - 200 + 40 * static_cast<double>(i), f.imgLurro.Top - 200);
  f.Label2[i].setFontSize(Points::whole(30 + 5 * static_cast<int64_t>(i)));
}

// One row of the test. reach brings a newly shown window to the state, and reached confirms it, so
// that a change in the rules can't leave the comparison running on some other picture under this
// name.
struct State {
  const char* name;
  std::function<void(ShownWindow&)> reach;
  std::function<bool(const Playfield&)> reached;  // the state is the one meant
};

// True once the end message shows with exactly this text and the time label reads exactly as
// given.
bool ended(const Playfield& f, std::string_view message, std::string_view took) {
  return f.lblLabel1.Visible && f.lblLabel1.Caption == message && f.lblTime.Caption == took;
}

const std::vector<State>& states() {
  // Built at the first call and kept, so the index that the data function hands out means the same
  // state when the test looks it up.
  static const std::vector<State> all = {
      {"at the start", [](ShownWindow&) {}, [](const Playfield& f) { return !f.lblLabel1.Visible; }},
      {"with the spear taken and a jellyfish struck",
       [](ShownWindow& s) {
         spearToHand(s.f());
         jellyOnSpear(s.f(), 2);
         // This one tick both gives her the spear and strikes the jellyfish, as the check below
         // expects.
         s.run({HandlerCall::Swim});
       },
       [](const Playfield& f) { return !f.Picture1[0].Visible && f.struck[2] == 1 && f.struck[1] == 0; }},
      {"won, with the time it took",
       [](ShownWindow& s) {
         const int took = 12 * 3600 + 34 * 60 + 56;
         // Moves the start back instead of waiting: 12 h 34 min 56 s is 45296 seconds, or about
         // 0.524 of a day.
         s.f().starttime.days -= static_cast<double>(took) / kSecondsPerDay;
         spearToHand(s.f());
         // The game is won only if this single tick strikes every jellyfish, so all of them are
         // laid on the spear.
         for (size_t i = 0; i < s.f().Label2.size(); ++i) jellyOnSpear(s.f(), i);
         s.run({HandlerCall::Swim});
       },
       [](const Playfield& f) { return ended(f, "人魚は救われました。", "12時間34分56秒"); }},
      {"lost, under a jellyfish",
       [](ShownWindow& s) {
         Label& jelly = s.f().Label2[1];
         place(jelly, s.f().imgLurro.Left - 340, s.f().imgLurro.Top - 400);
         jelly.setFontSize(Points::whole(65));
         s.run({HandlerCall::Swarm});
       },
       [](const Playfield& f) { return ended(f, "人魚は食われました。", "0時間0分0秒"); }},
      {"with jellyfish from the smallest size to the largest, some off the window's edges",
       [](ShownWindow& s) {
         // Sizes in points, at 96 dots to the inch: 8.25 gives 11 pixels and 72 gives 96, the two
         // heights checked below. Both arrays are indexed by the label's number, so they need an
         // entry for each label.
         const double sizes[] = {8.25, 17.25, 40.5, 61, 72};
         const double places[][2] = {{-100, 3000}, {150, 2300}, {-400, -300}, {4200, 3900}, {2500, 1200}};
         for (size_t i = 0; i < s.f().Label2.size(); ++i) {
           Label& jelly = s.f().Label2[i];
           jelly.setFontSize(*Points::fromDouble(sizes[i]));
           place(jelly, places[i][0], places[i][1]);
           jelly.Visible = true;
         }
         s.f().Label2[3].Caption = s.f().Label3[2].Caption;
         s.f().Label2[4].Caption = s.f().Label3[1].Caption;
         // No tick runs in this state; the fields are changed directly, so the repaint has to be
         // asked for here.
         s.w.refresh();
       },
       [](const Playfield& f) {
         return f.Label2[4].font.pixelHeight() == 96 && f.Label2[0].font.pixelHeight() == 11;
       }},
  };
  return all;
}

// The rectangles of the window's widgets that show, where the frame's other half paints.
std::vector<QRect> widgetRects(FieldWindow& w) {
  std::vector<QRect> rects;
  // Direct children only, because geometry() is relative to the parent and the rectangles are
  // compared with window coordinates. Hidden widgets are left out, so the drawn layer where they
  // would be is compared too.
  for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible() && (dynamic_cast<QPushButton*>(child) || dynamic_cast<PictureWidget*>(child) ||
                               dynamic_cast<Banner*>(child)))
      rects.push_back(child->geometry());
  return rects;
}

}  // namespace

class DrawnTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this once before the data function and the test, so the application is set up
  // before the first window is shown.
  void initTestCase() { setUpApplication(); }
  void theDrawnLayerIsPaintedAsTheWindowPaintsIt_data();
  void theDrawnLayerIsPaintedAsTheWindowPaintsIt();
};

void DrawnTest::theDrawnLayerIsPaintedAsTheWindowPaintsIt_data() {
  QTest::addColumn<int>("state");
  // The row carries only the state's index, since an int needs no registration with Qt's type
  // system.
  for (size_t i = 0; i < states().size(); ++i) QTest::newRow(states()[i].name) << static_cast<int>(i);
}

void DrawnTest::theDrawnLayerIsPaintedAsTheWindowPaintsIt() {
  QFETCH(int, state);
  ShownWindow s;
  states()[static_cast<size_t>(state)].reach(s);
  // A failed check returns from the test here, before any pixels are compared.
  QVERIFY(states()[static_cast<size_t>(state)].reached(s.f()));
  const QImage shot = s.shot();
  // The loops below run over the shot's size but index the frame's buffer, so the two must agree
  // first.
  QCOMPARE(shot.size(), QSize(frame::Frame::kWidth, frame::Frame::kHeight));

  const Label credit = layout::creditLine();
  const frame::Frame painter(s.f(), credit);
  std::vector<uint8_t> rgba(frame::Frame::kBytes);
  // A default banner and default widget states are enough, as pixels under the window's visible
  // buttons, pictures and banner are skipped below.
  painter.paint(frame::BannerView(), frame::WidgetStates(), rgba);

  const std::vector<QRect> widgets = widgetRects(s.w);
  QImage painted(shot.size(), QImage::Format_RGB32);
  int differ = 0, compared = 0;
  QString first;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * frame::Frame::kWidth + x) * 4];
      // The frame's alpha byte is dropped; only red, green and blue are compared.
      painted.setPixel(x, y, qRgb(p[0], p[1], p[2]));
      if (std::any_of(widgets.begin(), widgets.end(), [&](const QRect& r) { return r.contains(x, y); }))
        continue;
      ++compared;
      if (painted.pixel(x, y) == shot.pixel(x, y)) continue;
      // Counts each difference, but the condition holds only while the count was still 0, so first
      // keeps the first pixel in reading order.
      if (!differ++)
        first = QStringLiteral("first at %1,%2: the window shows #%3, the frame #%4")
                    .arg(x)
                    .arg(y)
                    .arg(shot.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(painted.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    }
  if (differ) {
    // Saved only on a mismatch, and before the check below, which leaves the function when it
    // fails.
    shot.save(QDir::temp().filePath(QStringLiteral("drawn-window.png")));
    painted.save(QDir::temp().filePath(QStringLiteral("drawn-frame.png")));
  }
  QVERIFY2(differ == 0, qPrintable(QStringLiteral("%1 of %2 pixels differ, %3; both pictures saved in %4")
                                       .arg(differ)
                                       .arg(compared)
                                       .arg(first, QDir::tempPath())));
}

QTEST_MAIN(DrawnTest)
#include "drawn_test.moc"
