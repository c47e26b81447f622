#include "window/banner.h"

#include <QScrollBar>

#include "window/looks.h"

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
}

void Banner::scroll(int32_t chars, int32_t lines) {
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  h->setValue(h->value() + chars * fontMetrics().averageCharWidth());
  v->setValue(v->value() + lines);
}

}  // namespace pirunamo::window
