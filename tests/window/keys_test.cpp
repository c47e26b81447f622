// Key releases: the virtual-key codes Form_Keyup gets, key preview past the focus,
// one release per held key, and the buttons' keyboard clicks.
#include <QThread>
#include <cmath>
#include <optional>
#include <utility>

#include "window/testing/window_fixture.h"
#include "window/virtual_keys.h"

using namespace pirunamo;
using namespace pirunamo::window;

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { setUpApplication(); }

  void virtualKeyCodes_data();
  void virtualKeyCodes();
  void releaseReachesFormKeyupWhateverHasFocus();
  void heldKeyGivesOneRelease();
  void releaseComesBeforeATickThatFollowsIt();
  void buttonsClickFromTheKeyboard();
};

void KeysTest::virtualKeyCodes_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("mods");
  QTest::addColumn<int>("x11ScanCode");  // 0: not from X11
  QTest::addColumn<int>("code");

  const int kp = Qt::KeypadModifier, shift = Qt::ShiftModifier;
  QTest::newRow("left arrow") << int(Qt::Key_Left) << 0 << 0 << 37;
  QTest::newRow("up arrow") << int(Qt::Key_Up) << 0 << 0 << 38;
  QTest::newRow("right arrow, shifted") << int(Qt::Key_Right) << shift << 0 << 39;
  QTest::newRow("down arrow") << int(Qt::Key_Down) << 0 << 0 << 40;
  QTest::newRow("keypad 1, Num Lock on") << int(Qt::Key_1) << kp << 0 << 97;
  QTest::newRow("keypad 5, Num Lock on") << int(Qt::Key_5) << kp << 0 << 101;
  QTest::newRow("keypad 9, Num Lock on") << int(Qt::Key_9) << kp << 0 << 105;
  QTest::newRow("keypad 0, Num Lock on") << int(Qt::Key_0) << kp << 0 << 96;
  QTest::newRow("keypad 4, Num Lock off") << int(Qt::Key_Left) << kp << 0 << 37;
  QTest::newRow("keypad 8, Num Lock off") << int(Qt::Key_Up) << kp << 0 << 38;
  QTest::newRow("keypad 2, Num Lock off") << int(Qt::Key_Down) << kp << 0 << 40;
  QTest::newRow("keypad 7, Num Lock off") << int(Qt::Key_Home) << kp << 0 << 36;
  QTest::newRow("keypad 5, Num Lock off") << int(Qt::Key_Clear) << kp << 0 << 12;
  QTest::newRow("keypad 6 with Shift: Num Lock on, Shift lifts it")
      << int(Qt::Key_Right) << (kp | shift) << 0 << 39;
  QTest::newRow("digit 7") << int(Qt::Key_7) << 0 << 16 << 55;
  QTest::newRow("Shift+7 on a US layout") << int(Qt::Key_Ampersand) << shift << 16 << 55;
  QTest::newRow("Shift+9 on a US layout") << int(Qt::Key_ParenLeft) << shift << 18 << 57;
  QTest::newRow("Shift+0 on a US layout") << int(Qt::Key_ParenRight) << shift << 19 << 48;
  QTest::newRow("Shift+8 on a Japanese layout") << int(Qt::Key_ParenLeft) << shift << 17 << 56;
  QTest::newRow("letter u") << int(Qt::Key_U) << 0 << 0 << 85;
  QTest::newRow("letter U with Shift") << int(Qt::Key_U) << shift << 0 << 85;
  QTest::newRow("letter i with Ctrl+Alt")
      << int(Qt::Key_I) << int(Qt::ControlModifier | Qt::AltModifier) << 0 << 73;
  QTest::newRow("letter L") << int(Qt::Key_L) << 0 << 0 << 76;
  QTest::newRow("space") << int(Qt::Key_Space) << 0 << 0 << 32;
}

void KeysTest::virtualKeyCodes() {
  QFETCH(int, key);
  QFETCH(int, mods);
  QFETCH(int, x11ScanCode);
  QFETCH(int, code);
  QCOMPARE(virtualKey(key, Qt::KeyboardModifiers(mods), quint32(x11ScanCode), x11ScanCode != 0),
           int16_t(code));
}

void KeysTest::releaseReachesFormKeyupWhateverHasFocus() {
  ShownWindow s;
  s.w.game().make();  // the buttons show and can take the focus
  s.w.refresh();
  const struct {
    QWidget* focus;
    int key;
    int16_t direction;
  } cases[] = {{&s.w, Qt::Key_Left, Direction::Left},
               {s.button("もう一度"), Qt::Key_K, Direction::Down},
               {s.button("終わる"), Qt::Key_9, Direction::UpRight}};
  quint64 time = 1000;
  for (const auto& c : cases) {
    QWidget* focus = c.focus;
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
    s.keyUp(c.key, time += 1000);
    QTRY_COMPARE(s.f().direction, c.direction);
  }
  QVERIFY(s.w.isVisible());
}

// Every Form_Keyup sinks a spear above its floor by 30 twips: the spear counts the releases.
void KeysTest::releaseComesBeforeATickThatFollowsIt() {
  ShownWindow s;
  s.f().imgLurro.Move(3000, 1000);
  s.f().direction = Direction::Right;
  std::optional<std::pair<double, double>> atTick;  // where she stands after the first swim tick
  s.w.onChanges = [&](const Changes& c) {
    if ((c.ticks & Changes::kSwim) && !atTick) atTick = {s.f().imgLurro.Left, s.f().imgLurro.Top};
  };
  s.f().timMove.Enabled = true;
  s.w.refresh();
  QTRY_VERIFY(std::isfinite(s.session.nextDueMs()));  // the timer's period has started
  QThread::msleep(40);                                // and its tick falls due
  s.keyUp(Qt::Key_Up, 100);
  // The overdue tick runs before the release has been told from an auto-repeat: she swims up.
  QTRY_VERIFY(atTick);
  QCOMPARE(atTick->first, 3000.0);
  QCOMPARE(atTick->second, 960.0);
}

void KeysTest::heldKeyGivesOneRelease() {
  ShownWindow s;
  s.f().Picture1[0].Move(300, 0);
  s.f().imgLurro.Move(3000, 300);

  s.key(QEvent::KeyPress, Qt::Key_K, 100);
  // X11 auto-repeat, marked by Qt...
  s.key(QEvent::KeyRelease, Qt::Key_K, 600, {}, true);
  s.key(QEvent::KeyPress, Qt::Key_K, 600, {}, true);
  // ...and unmarked, told by the shared timestamp.
  s.key(QEvent::KeyRelease, Qt::Key_K, 633);
  s.key(QEvent::KeyPress, Qt::Key_K, 633);
  s.key(QEvent::KeyRelease, Qt::Key_K, 666);
  s.key(QEvent::KeyPress, Qt::Key_K, 666);
  s.key(QEvent::KeyRelease, Qt::Key_K, 700);
  QTRY_COMPARE(double(s.f().Picture1[0].Top), 30.0);  // the last release, once no press follows it

  // Two real strokes of one key are two releases, and so are two keys released together.
  s.keyUp(Qt::Key_K, 1000);
  s.keyUp(Qt::Key_K, 1100);
  s.key(QEvent::KeyPress, Qt::Key_J, 1200);
  s.key(QEvent::KeyPress, Qt::Key_L, 1210);
  s.key(QEvent::KeyRelease, Qt::Key_J, 1300);
  s.key(QEvent::KeyRelease, Qt::Key_L, 1300);
  QTRY_COMPARE(double(s.f().Picture1[0].Top), 150.0);
  QCOMPARE(s.f().direction, Direction::DownRight);
}

void KeysTest::buttonsClickFromTheKeyboard() {
  ShownWindow s;
  s.w.game().make();
  s.w.refresh();
  s.button("もう一度")->setFocus();
  s.keyUp(Qt::Key_Space, 5000);
  QTRY_VERIFY(!s.f().cmdRetry.Visible);  // Form_Load ran: a new game
  QVERIFY(s.f().Timer1.Enabled);

  s.stopTimers();
  s.w.game().make();
  s.w.refresh();
  s.button("終わる")->setFocus();
  s.key(QEvent::KeyPress, Qt::Key_Return, 6000);
  QTRY_VERIFY(!s.w.isVisible());
  QVERIFY(s.f().unloadRequested);
}

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
