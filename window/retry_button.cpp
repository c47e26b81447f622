/*
 * Lets the style draw the button's bevel and focus frame, then places the emblem and caption
 * itself as one vertically centred block. Mask, font and face colour are set once in the
 * constructor, while the pressed and focus states are read at each paint.
 */
#include "window/retry_button.h"

#include <QBitmap>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "window/qt_looks.h"

namespace pirunamo::window {

RetryButton::RetryButton(const QString& caption, const QImage& emblem, QWidget* parent)
    : QPushButton(caption, parent) {
  emblem_ = QPixmap::fromImage(emblem);
  // Only pure white is the mask colour; near-white pixels are painted.
  emblem_.setMask(QBitmap::fromImage(emblem.createMaskFromColor(kMaskWhite.rgb(), Qt::MaskInColor)));
  setFont(fontOf(kGothic, 27));  // 20.25 pt
  QPalette pal = palette();
  pal.setColor(QPalette::Button, kRetryFace);
  setPalette(pal);
}

void RetryButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  p.drawControl(QStyle::CE_PushButtonBevel, opt);
  if (opt.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
    p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
  const int sunk = isDown() ? 1 : 0;
  const QFontMetrics fm(font());
  const int total = emblem_.height() + fm.height();
  // With a button 100 high, an emblem of 40 and a font height of 30, total is 70 and top is 15, or
  // 16 while pressed; sunk also moves both parts one pixel right.
  const int top = (height() - total) / 2 + sunk;
  p.drawPixmap((width() - emblem_.width()) / 2 + sunk, top, emblem_);
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawText(QRect(sunk, top + emblem_.height(), width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop,
             text());
}

}  // namespace pirunamo::window
