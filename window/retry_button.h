// The graphical retry button: grey face, the emblem with its white pixels masked out,
// centred above the caption.
#pragma once

#include <QPixmap>
#include <QPushButton>

namespace pirunamo::window {

class RetryButton : public QPushButton {
 public:
  RetryButton(const QString& caption, const QImage& emblem, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QPixmap emblem_;
};

}  // namespace pirunamo::window
