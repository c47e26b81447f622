// The banner Text1: a read-only, disabled text box with both scroll bars, which the
// swarm tick scrolls by characters and lines.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

#include "rules/seams.h"

namespace pirunamo::window {

class Banner : public QPlainTextEdit, public BannerScroll {
 public:
  Banner(const std::string& text, QWidget* parent);
  void scroll(int32_t chars, int32_t lines) override;
  // The line at the top of the view.
  QTextBlock topLine() const { return firstVisibleBlock(); }
};

}  // namespace pirunamo::window
