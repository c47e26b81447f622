/*
 * Joins one game session to Qt: events become session calls, and apply() plays, prints and shows
 * the Changes that each call returns. Clicks, presses, ticks and closing go through send(), which
 * first flushes a held key release, so the session gets them in the order they came. apply() also
 * re-arms a single-shot timer for the session's next due time, so one tick leads to the next. That
 * timer stays stopped until the first frame has been painted.
 */
#include "window/field_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "layout/pointing.h"
#include "window/art/images.h"
#include "window/banner.h"
#include "window/first_frame.h"
#include "window/key_preview.h"
#include "window/picture_widget.h"
#include "window/pointer.h"
#include "window/qt_looks.h"
#include "window/retry_button.h"
#include "window/virtual_keys.h"

namespace pirunamo::window {
namespace {

QPixmap art(std::string_view name) { return QPixmap::fromImage(assets::picture(name)); }

MouseButton mouseButton(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::Other;
  }
}

}  // namespace

FieldWindow::FieldWindow(Session& session, SoundCues& sounds)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      session_(session),
      sounds_(sounds),
      scene_(session.field(), session.credit()) {
  setWindowTitle(qText(session.title()));
  setFixedSize(kClientWidth, kClientHeight);
  setGeometry(kOpenLeft, kOpenTop, kClientWidth, kClientHeight);
  // Qt does not clear the window before a paint, so paintEvent() has to cover the whole region
  // itself, which it does by copying surface_ first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setWindowIcon(QIcon(art("icon")));
  constexpr layout::PointerLook star = layout::pointerLook(layout::Pointer::Star);
  static_assert(star.hotX == 0 && star.hotY == 0, "pointerAt puts the hotspot at the picture's corner");
  keepPointer(this, assets::picture(star.picture));
  buildSurface();
  buildChildren();
  // Calls apply() directly, not send(): this runs from inside flush(), which has already emptied
  // the held release.
  keys_ = new KeyPreview(this, [this](int16_t code, int16_t shift) { apply(session_.keyUp(code, shift)); });

  ticks_.setSingleShot(true);
  ticks_.setTimerType(Qt::PreciseTimer);
  ticks_.setObjectName(QStringLiteral("ticks"));
  connect(&ticks_, &QTimer::timeout, this, [this] { send([&] { return session_.advance(nowMs()); }); });
  clock_.start();
  // Needs banner_ and the other widgets, so it comes after buildChildren(). ticking_ is still
  // false here, so the schedule() inside apply() only stops the timer.
  apply(session_.start(nowMs(), *banner_));
  afterFirstFrame(*this, [this] {
    ticking_ = true;
    schedule();
  });
}

FieldWindow::~FieldWindow() = default;

void FieldWindow::buildSurface() {
  surface_ = QPixmap(kClientWidth, kClientHeight);
  surface_.fill(kWindowColour);
  QPainter p(&surface_);
  p.drawPixmap(0, 0, art("background"));
}

void FieldWindow::buildChildren() {
  const Playfield& field = session_.field();
  quit_ = new QPushButton(QString::fromStdString(field.cmdQuit.Caption), this);
  retry_ = new RetryButton(QString::fromStdString(field.cmdRetry.Caption), assets::picture("emblem"), this);
  // Outside a QDialog a push button is not auto-default unless told so; with it on, Enter clicks
  // the button that has the focus.
  for (QPushButton* b : {static_cast<QPushButton*>(quit_), static_cast<QPushButton*>(retry_)})
    b->setAutoDefault(true);
  quit_->setGeometry(
      pxRect(field.cmdQuit.Left, field.cmdQuit.Top, field.cmdQuit.Width, field.cmdQuit.Height));
  retry_->setGeometry(
      pxRect(field.cmdRetry.Left, field.cmdRetry.Top, field.cmdRetry.Width, field.cmdRetry.Height));
  // A key released on a button reaches Form_Keyup before the click it makes.
  using B = layout::WidgetStates::Button;
  connect(quit_, &QPushButton::clicked, this, [this] { send([&] { return session_.click(B::Quit); }); });
  connect(retry_, &QPushButton::clicked, this, [this] { send([&] { return session_.click(B::Retry); }); });

  for (int k = 0; k < 5; ++k) {
    PictureWidget::DragHooks hooks;
    // Only the first box moves the outline. outline_ is still null at this point and is set at the
    // end of this function; the hooks read it when they are called. A box at (100, 40) with an
    // offset of (5, -3) puts the outline at (105, 37).
    if (k == 0) {
      hooks.moved = [this](QPoint offset) { outline_->showAt(boxes_[0]->geometry().translated(offset)); };
      hooks.ended = [this] { outline_->clear(); };
    }
    boxes_[k] = new PictureWidget(art("Picture1(" + std::to_string(k) + ")"), this, hooks);
    boxes_[k]->setToolTip(qText(layout::kPictureBoxTips[k]));
  }

  banner_ = new Banner(field.Text1.Text, this);
  banner_->setGeometry(pxRect(field.Text1.Left, field.Text1.Top, field.Text1.Width, field.Text1.Height));
  outline_ = new DragOutline(this);
}

void FieldWindow::takePendingKey() {
  if (keys_) keys_->flush();
}

void FieldWindow::refresh() { apply(session_.modelChanged()); }

void FieldWindow::apply(const Changes& c) {
  // An empty cue, title or final state means the call brought nothing of that kind, so what is
  // there stays as it is.
  if (!c.cue.empty()) sounds_.play(c.cue);
  if (!c.title.empty()) setWindowTitle(qText(c.title));
  for (const std::string& line : c.said) std::fprintf(stderr, "pirunamo: %s\n", line.c_str());
  if (!c.finalState.empty()) {
    // The state a replay ended in, for whoever started it; the window stays open on the result.
    std::printf("%s\n", c.finalState.c_str());
    // Standard output to a pipe is usually buffered in blocks, and the window stays open, so
    // without this a waiting reader might not see the line until the program ends.
    std::fflush(stdout);
  }
  if (c.shown) showModel();
  // exit() only tells the event loop to return; the rest of this function still runs.
  if (c.stopped) {
    std::fprintf(stderr, "pirunamo: %s\n", session_.failure().c_str());
    QCoreApplication::exit(2);
  }
  schedule();
  if (onChanges) onChanges(c);
  // close() leads to closeEvent(), which calls apply() again. closing_ is set there first, so an
  // ended result in that inner call does not close the window a second time.
  if (c.ended && !closing_) close();
}

void FieldWindow::showModel() {
  const Playfield& field = session_.field();
  for (size_t k = 0; k < boxes_.size(); ++k) {
    const pirunamo::PictureBox& m = field.Picture1[k];
    PictureWidget* box = boxes_[k];
    // Only what changed is passed on: each of these costs a pass through the widget's geometry.
    if (const QPoint at(px(m.Left), px(m.Top)); box->pos() != at) box->move(at);
    if (box->isEnabled() != m.Enabled) {
      box->setEnabled(m.Enabled);
      // A disabled object lets presses through to what lies below it.
      box->setAttribute(Qt::WA_TransparentForMouseEvents, !m.Enabled);
    }
    // isVisibleTo() tells whether the box would show if the window did. isVisible() would be false
    // for every child until the window is shown, and the comparison would then be wrong.
    if (box->isVisibleTo(this) != m.Visible) box->setVisible(m.Visible);
  }
  for (auto [widget, visible] : {std::pair<QWidget*, bool>{banner_, field.Text1.Visible},
                                 {retry_, field.cmdRetry.Visible},
                                 {quit_, field.cmdQuit.Visible}})
    if (widget->isVisibleTo(this) != visible) widget->setVisible(visible);
  for (const QRect& r : scene_.takeChanges()) update(r);
}

// Rounds the wait up to whole milliseconds: due at 105.2 with the clock at 100.5 waits 5 ms. An
// overdue tick waits 0 and runs on the next pass of the event loop, and the upper bound keeps the
// value within an int.
void FieldWindow::schedule() {
  const double due = session_.nextDueMs();
  // Positive infinity means no tick is due; stopping also cancels a wait set by an earlier call.
  if (!ticking_ || (std::isinf(due) && due > 0)) return ticks_.stop();
  // Never early: a tick falls due at its time, and the timers keep their phase from there.
  ticks_.start(static_cast<int>(std::clamp(std::ceil(due - nowMs()), 0.0, 1e9)));
}

bool FieldWindow::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // It comes here from under a child with no tip of its own, or from the window itself.
    const auto* help = static_cast<QHelpEvent*>(e);
    const layout::Hover hover = session_.hoverAt(help->pos().x(), help->pos().y());
    if (!hover.tip.empty()) {
      // Given the area, Qt hides the tip once the pointer leaves it.
      QToolTip::showText(help->globalPos(), qText(hover.tip), this, qRect(hover.area));
    } else {
      QToolTip::hideText();
      e->ignore();
    }
    return true;
  }
  return QWidget::event(e);
}

void FieldWindow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // surface_ has the window's size, so one rectangle serves as both target and source. The scene
  // is painted afterwards, on top.
  for (const QRect& r : e->region()) p.drawPixmap(r, surface_, r);
  scene_.paint(p, e->region());
}

// A press comes here when no child widget takes it; the session gives it to Form_Mousedown unless a
// drawn object takes it.
void FieldWindow::mousePressEvent(QMouseEvent* e) {
  const QPointF at = e->position();
  const int16_t shift = shiftState(e->modifiers());
  send([&] { return session_.pointerDown(at.x(), at.y(), mouseButton(e->button()), shift); });
}

void FieldWindow::closeEvent(QCloseEvent* e) {
  closing_ = true;
  ticks_.stop();
  send([&] { return session_.close(); });
  e->accept();
}

}  // namespace pirunamo::window
