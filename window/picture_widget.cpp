/*
 * Shows one pixmap at its own size and turns a press on it into a drag that it reports through two
 * hooks, without moving itself. A press sets dragging_, moves are reported while it holds, and
 * release, hiding or disabling end the drag through endDrag(). A second widget, transparent to the
 * mouse, draws the dotted outline over its parent.
 */
#include "window/picture_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace pirunamo::window {

PictureWidget::PictureWidget(const QPixmap& picture, QWidget* parent, DragHooks hooks)
    : QWidget(parent), picture_(picture), hooks_(std::move(hooks)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(picture_.size());
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, picture_);
}

void PictureWidget::mousePressEvent(QMouseEvent* e) {
  e->accept();  // a press on the box goes to no handler
  if (dragging_ || !hooks_.moved) return;
  dragging_ = true;
  pressedAt_ = e->globalPosition();
  hooks_.moved(QPoint());
}

void PictureWidget::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_) hooks_.moved((e->globalPosition() - pressedAt_).toPoint());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (e->buttons() == Qt::NoButton) endDrag();
}

void PictureWidget::changeEvent(QEvent* e) {
  if (e->type() == QEvent::EnabledChange && !isEnabled()) endDrag();
  QWidget::changeEvent(e);
}

void PictureWidget::endDrag() {
  if (!dragging_) return;
  // Cleared before the hook runs, so a hook that hides or disables this widget comes back here and
  // returns at once.
  dragging_ = false;
  hooks_.ended();
}

DragOutline::DragOutline(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  hide();
}

void DragOutline::showAt(const QRect& r) {
  outline_ = r;
  setGeometry(parentWidget()->rect());
  raise();
  show();
  update();
}

void DragOutline::clear() {
  outline_ = QRect();
  hide();
}

void DragOutline::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Inverted, so it shows over the dark sea and the light reef alike.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.setPen(QPen(Qt::white, 2, Qt::DotLine));
  // The 2-pixel pen straddles its path, so the inset keeps the stroke inside outline_: a 10 by 10
  // box at (0, 0) becomes 8 by 8 at (1, 1).
  p.drawRect(outline_.adjusted(1, 1, -1, -1));
}

}  // namespace pirunamo::window
