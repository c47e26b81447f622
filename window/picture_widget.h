// The widget that shows a picture box of the model (Picture1, the spear): auto-size and no border, so
// exactly its picture. The enabled spear starts an outline drag when pressed; the box stays put.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace pirunamo::window {

class PictureWidget : public QWidget {
 public:
  // moved: the pointer's offset from the press, in logical pixels; ended: the buttons are up.
  struct DragHooks {
    std::function<void(QPoint offset)> moved;
    std::function<void()> ended;
  };
  PictureWidget(const QPixmap& picture, QWidget* parent, DragHooks hooks = {});

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }
  void hideEvent(QHideEvent*) override { endDrag(); }
  void changeEvent(QEvent* e) override;

 private:
  void endDrag();

  QPixmap picture_;
  DragHooks hooks_;
  bool dragging_ = false;
  QPointF pressedAt_;
};

// The outline of a dragged object, over every other object of the window.
class DragOutline : public QWidget {
 public:
  explicit DragOutline(QWidget* parent);
  void showAt(const QRect& r);
  void clear();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QRect outline_;
};

}  // namespace pirunamo::window
