#include "window/field_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <cstdio>

#include "assets/assets.h"
#include "layout/pointing.h"
#include "window/banner.h"
#include "window/key_preview.h"
#include "window/looks.h"
#include "window/picture_widget.h"
#include "window/pointer.h"
#include "window/retry_button.h"
#include "window/virtual_keys.h"

namespace pirunamo::window {
namespace {

QPixmap art(std::string_view name) { return QPixmap::fromImage(assets::picture(name)); }

int16_t buttonCode(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

}  // namespace

FieldWindow::FieldWindow(Clock& clock, RandomSource& random, SoundCues& sounds, HandlerLog* log)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      credit_(layout::creditLine()),
      scene_(field_, credit_),
      log_(log) {
  setWindowTitle(kTitle);
  setFixedSize(kClientWidth, kClientHeight);
  setGeometry(kOpenLeft, kOpenTop, kClientWidth, kClientHeight);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setWindowIcon(QIcon(art("icon")));
  constexpr layout::PointerLook star = layout::pointerLook(layout::Pointer::Star);
  static_assert(star.hotX == 0 && star.hotY == 0, "pointerAt puts the hotspot at the picture's corner");
  keepPointer(this, assets::picture(star.picture));
  buildSurface();
  buildChildren();

  game_ =
      std::make_unique<Game>(field_, Seams{clock, random, sounds, log_ ? log_->banner(*banner_) : *banner_});
  keys_ = new KeyPreview(this, [this](int16_t code, int16_t shift) {
    runForPlayer({HandlerCall::Key, code}, [&] { game_->Form_Keyup(code, shift); });
  });

  swim_.setObjectName(QStringLiteral("timMove"));
  swarm_.setObjectName(QStringLiteral("Timer1"));
  swim_.setTimerType(Qt::PreciseTimer);
  swarm_.setTimerType(Qt::PreciseTimer);
  connect(&swim_, &QTimer::timeout, this, [this] { runHandler({HandlerCall::Swim}); });
  connect(&swarm_, &QTimer::timeout, this, [this] { runHandler({HandlerCall::Swarm}); });

  runHandler({HandlerCall::Load});
}

FieldWindow::~FieldWindow() = default;

void FieldWindow::buildSurface() {
  surface_ = QPixmap(kClientWidth, kClientHeight);
  surface_.fill(kWindowColour);
  QPainter p(&surface_);
  p.drawPixmap(0, 0, art("background"));
}

void FieldWindow::buildChildren() {
  quit_ = new QPushButton(QString::fromStdString(field_.cmdQuit.Caption), this);
  retry_ = new RetryButton(QString::fromStdString(field_.cmdRetry.Caption), assets::picture("emblem"), this);
  for (QPushButton* b : {static_cast<QPushButton*>(quit_), static_cast<QPushButton*>(retry_)})
    b->setAutoDefault(true);
  quit_->setGeometry(
      pxRect(field_.cmdQuit.Left, field_.cmdQuit.Top, field_.cmdQuit.Width, field_.cmdQuit.Height));
  retry_->setGeometry(
      pxRect(field_.cmdRetry.Left, field_.cmdRetry.Top, field_.cmdRetry.Width, field_.cmdRetry.Height));
  // A key released on a button reaches Form_Keyup before the click it makes.
  connect(quit_, &QPushButton::clicked, this,
          [this] { runForPlayer({HandlerCall::Quit}, [&] { game_->cmdQuit_Click(); }); });
  connect(retry_, &QPushButton::clicked, this,
          [this] { runForPlayer({HandlerCall::Retry}, [&] { game_->cmdRetry_Click(); }); });

  for (int k = 0; k < 5; ++k) {
    PictureWidget::DragHooks hooks;
    if (k == 0) {
      hooks.moved = [this](QPoint offset) { outline_->showAt(boxes_[0]->geometry().translated(offset)); };
      hooks.ended = [this] { outline_->clear(); };
    }
    boxes_[k] = new PictureWidget(art("Picture1(" + std::to_string(k) + ")"), this, hooks);
    boxes_[k]->setToolTip(qText(layout::kPictureBoxTips[k]));
  }

  banner_ = new Banner(field_.Text1.Text, this);
  banner_->setGeometry(pxRect(field_.Text1.Left, field_.Text1.Top, field_.Text1.Width, field_.Text1.Height));
  outline_ = new DragOutline(this);
}

void FieldWindow::takePendingKey() {
  if (keys_) keys_->flush();
}

void FieldWindow::refresh() {
  for (size_t k = 0; k < boxes_.size(); ++k) {
    const pirunamo::PictureBox& m = field_.Picture1[k];
    PictureWidget* box = boxes_[k];
    // Only what changed is passed on: each of these costs a pass through the widget's geometry.
    if (const QPoint at(px(m.Left), px(m.Top)); box->pos() != at) box->move(at);
    if (box->isEnabled() != m.Enabled) {
      box->setEnabled(m.Enabled);
      // A disabled object lets presses through to what lies below it.
      box->setAttribute(Qt::WA_TransparentForMouseEvents, !m.Enabled);
    }
    if (box->isVisibleTo(this) != m.Visible) box->setVisible(m.Visible);
  }
  for (auto [widget, visible] : {std::pair<QWidget*, bool>{banner_, field_.Text1.Visible},
                                 {retry_, field_.cmdRetry.Visible},
                                 {quit_, field_.cmdQuit.Visible}})
    if (widget->isVisibleTo(this) != visible) widget->setVisible(visible);
  syncTimer(swim_, field_.timMove);
  syncTimer(swarm_, field_.Timer1);
  for (const QRect& r : scene_.takeChanges()) update(r);
  if (field_.unloadRequested) close();
}

void FieldWindow::syncTimer(QTimer& timer, const Timer& model) {
  const bool going = model.Enabled && !replaying_;
  if (going && !timer.isActive()) timer.start(model.Interval);  // first tick one interval later
  if (!going && timer.isActive()) timer.stop();
}

void FieldWindow::startReplay() {
  replaying_ = true;
  run_.giveFaultsBack(true);
  refresh();
}

void FieldWindow::runHandler(const HandlerCall& call) { run_(*game_, call); }

void FieldWindow::stopped(const std::exception& e) {
  std::fprintf(stderr, "pirunamo: the game has stopped: %s\n", e.what());
  swim_.stop();
  swarm_.stop();
  QCoreApplication::exit(2);
}

bool FieldWindow::event(QEvent* e) {
  if (e->type() == QEvent::ToolTip) {
    // It comes here from under a child with no tip of its own, or from the window itself.
    const auto* help = static_cast<QHelpEvent*>(e);
    const layout::Hover hover = layout::hoverAt(field_, scene_.stack(), help->pos().x() * kTwipsPerPixel,
                                                help->pos().y() * kTwipsPerPixel);
    if (!hover.tip.empty()) {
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
  for (const QRect& r : e->region()) p.drawPixmap(r, surface_, r);
  scene_.paint(p, e->region());
}

// A press comes here when no child widget takes it, and goes to Form_Mousedown unless a drawn object
// takes it.
void FieldWindow::mousePressEvent(QMouseEvent* e) {
  const layout::TwipPoint at = layout::pressPoint(e->position().x(), e->position().y());
  if (layout::pressAt(field_, scene_.stack(), at.x, at.y).taker != layout::Taker::Form) return;
  const int16_t button = buttonCode(e->button());
  const int16_t shift = shiftState(e->modifiers());
  runForPlayer({HandlerCall::Press, 0, at.x, at.y},
               [&] { game_->Form_Mousedown(button, shift, at.x, at.y); });
}

void FieldWindow::closeEvent(QCloseEvent* e) {
  swim_.stop();
  swarm_.stop();
  field_.unloadRequested = true;
  e->accept();
}

}  // namespace pirunamo::window
