#include "window/first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace pirunamo::window {
namespace {

class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget& widget, std::function<void()> what) : QObject(&widget), what_(std::move(what)) {
    widget.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && what_) {
      watched->removeEventFilter(this);
      // Queued, so that it runs after this frame has been painted and flushed.
      QTimer::singleShot(0, parent(), std::exchange(what_, nullptr));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> what_;
};

}  // namespace

void afterFirstFrame(QWidget& widget, std::function<void()> what) { new FirstPaint(widget, std::move(what)); }

}  // namespace pirunamo::window
