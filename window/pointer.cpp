#include "window/pointer.h"

#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace pirunamo::window {
namespace {

// Watches the widget for the events after which its ratio may differ: shown on its screen, or moved
// to another one.
class PointerKeeper final : public QObject {
 public:
  PointerKeeper(QWidget* widget, const QImage& picture)
      : QObject(widget), widget_(widget), picture_(picture) {
    update();
    widget->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ &&
        (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal))
      update();
    return false;
  }

 private:
  void update() {
    const qreal ratio = widget_->devicePixelRatioF();
    if (ratio == ratio_) return;
    ratio_ = ratio;
    widget_->setCursor(pointerAt(picture_, ratio));
  }

  QWidget* widget_;
  QImage picture_;
  qreal ratio_ = 0;
};

}  // namespace

QCursor pointerAt(const QImage& picture, qreal devicePixelRatio) {
  const QSize device(int(std::lround(picture.width() * devicePixelRatio)),
                     int(std::lround(picture.height() * devicePixelRatio)));
  QPixmap pixmap = QPixmap::fromImage(picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  // (0, 0) is the same corner in device and window pixels: Qt 6.4 on X11 hands the hotspot over
  // unscaled, whatever the pixmap's ratio.
  return QCursor(pixmap, 0, 0);
}

void keepPointer(QWidget* widget, const QImage& picture) { new PointerKeeper(widget, picture); }

}  // namespace pirunamo::window
