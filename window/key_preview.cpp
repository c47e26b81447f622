/*
 * Watches the application's events for those of one window and turns key releases into callbacks.
 * A release is held for about 4 ms: a matching press drops it as auto-repeat, while a different
 * press, a newer release, the timer or an outside flush() reports it.
 */
#include "window/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

#include "window/virtual_keys.h"

namespace pirunamo::window {
namespace {
constexpr int kRepeatWaitMs = 4;
}

KeyPreview::KeyPreview(QWidget* window, Release onRelease)
    : QObject(window), window_(window), onRelease_(std::move(onRelease)) {
  holdTimer_.setSingleShot(true);
  holdTimer_.setInterval(kRepeatWaitMs);
  connect(&holdTimer_, &QTimer::timeout, this, &KeyPreview::flush);
  // The QWindow behind the widget gets each key event once, before the focus widget.
  qApp->installEventFilter(this);
}

void KeyPreview::flush() {
  holdTimer_.stop();
  if (!held_) return;
  // Copied and cleared before the callback, so a flush() made from within it finds nothing held
  // and cannot report the release twice.
  const Held h = *held_;
  held_.reset();
  onRelease_(h.keyCode, h.shift);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_->windowHandle()) return false;
  if (event->type() == QEvent::KeyPress) keyPressed(*static_cast<QKeyEvent*>(event));
  if (event->type() == QEvent::KeyRelease) keyReleased(*static_cast<QKeyEvent*>(event));
  return false;  // the focus widget still gets the key: buttons click on Space
}

void KeyPreview::keyPressed(const QKeyEvent& e) {
  if (!held_) return;
  const bool repeat = e.isAutoRepeat() || (e.key() == held_->key && e.nativeScanCode() == held_->scanCode &&
                                           e.timestamp() == held_->timestamp);
  if (repeat) {
    held_.reset();
    holdTimer_.stop();
  } else {
    flush();
  }
}

void KeyPreview::keyReleased(const QKeyEvent& e) {
  if (e.isAutoRepeat()) return;
  // There is one slot, so a release still waiting goes out first and the order is kept.
  flush();
  held_ = Held{e.key(), e.nativeScanCode(), e.timestamp(), virtualKey(e), shiftState(e.modifiers())};
  holdTimer_.start();
}

}  // namespace pirunamo::window
