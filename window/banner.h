// The banner Text1: a read-only, disabled text box with both scroll bars, which the
// swarm tick scrolls by characters and lines.
#pragma once

#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <vector>

#include "rules/seams.h"

namespace pirunamo::window {

class Banner : public QPlainTextEdit, public BannerScroll {
 public:
  Banner(const std::string& text, QWidget* parent);
  void scroll(int32_t chars, int32_t lines) override;
  // The line at the top of the view.
  QTextBlock topLine() const { return firstVisibleBlock(); }
  // Every line of the text on the banner's red, drawn on first use, and where its corner lies in the
  // view at the present scroll.
  const QPixmap& page();
  QPoint pageCorner() const;

 protected:
  // The view is copied from the page. A scroll moves what stays on screen and copies in the strip
  // that comes into view, so the text is never laid out or drawn again while the game runs.
  void paintEvent(QPaintEvent* e) override;

 private:
  void drawPage();

  QPixmap page_;               // every line of the text, drawn once on the banner's red
  std::vector<int> lineTops_;  // where each line starts on the page
  int charWidth_ = 0;          // one character's step for a sideways scroll
};

}  // namespace pirunamo::window
