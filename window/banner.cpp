#include "window/banner.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

#include "window/qt_looks.h"

namespace pirunamo::window {

Banner::Banner(const std::string& text, QWidget* parent) : QPlainTextEdit(parent) {
  QString plain = QString::fromStdString(text);
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  setPlainText(plain);  // the final line end leaves an empty last line
  setReadOnly(true);
  setEnabled(false);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Lets the view go on until the last line stands at the top.
  setCenterOnScroll(true);
  document()->setDocumentMargin(0);
  setToolTip(kBannerTip);
  // Paints all of its rectangle itself, so a scroll never repaints the window below it.
  setAutoFillBackground(true);

  QPalette pal = palette();
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::Base, kBannerRed);
    pal.setColor(group, QPalette::Text, kBannerText);
  }
  setPalette(pal);
  charWidth_ = fontMetrics().averageCharWidth();
}

void Banner::scroll(int32_t chars, int32_t lines) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  if (chars) h->setValue(h->value() + chars * charWidth_);
  if (lines) v->setValue(v->value() + lines);
}

void Banner::drawPage() {
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  lineTops_.clear();
  int height = 0;
  for (QTextBlock line = document()->begin(); line.isValid(); line = line.next()) {
    lineTops_.push_back(height);
    height += static_cast<int>(std::ceil(layout->blockBoundingRect(line).height()));  // lays the line out
  }
  const int width =
      std::max(viewport()->width(), static_cast<int>(std::ceil(layout->documentSize().width())));
  page_ = QPixmap(width, std::max(height, 1));
  page_.fill(palette().color(QPalette::Disabled, QPalette::Base));
  QPainter p(&page_);
  // The pen and font a painter on the view starts with, which the text is drawn in.
  p.setPen(viewport()->palette().color(viewport()->foregroundRole()));
  p.setFont(viewport()->font());
  int k = 0;
  for (QTextBlock line = document()->begin(); line.isValid(); line = line.next(), ++k)
    line.layout()->draw(&p, QPointF(0, lineTops_[k]));
}

const QPixmap& Banner::page() {
  if (page_.isNull()) drawPage();
  return page_;
}

// The top line's start, moved by the scroll.
QPoint Banner::pageCorner() const {
  return contentOffset().toPoint() -
         QPoint(0, lineTops_[static_cast<size_t>(firstVisibleBlock().blockNumber())]);
}

void Banner::paintEvent(QPaintEvent* e) {
  page();
  const QPoint corner = pageCorner();
  QPainter p(viewport());
  const QRect onPage = QRect(corner, page_.size());
  for (const QRect& r : e->region()) {
    const QRect both = r & onPage;
    if (!both.isEmpty()) p.drawPixmap(both, page_, both.translated(-corner));
  }
}

}  // namespace pirunamo::window
