// The window's looks (layout/looks.h) in Qt's types: colours, captions and tips, fonts.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include "layout/looks.h"

namespace pirunamo::window {

using layout::kClientHeight;
using layout::kClientWidth;
using layout::kDefaultFontPixels;
using layout::kOpenLeft;
using layout::kOpenTop;
using layout::px;

inline QColor qColour(layout::Rgb c) { return QColor(c.r, c.g, c.b); }
inline QString qText(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline const QString kTitle = qText(layout::kTitle);
inline const QColor kWindowColour = qColour(layout::kWindowColour);
inline const QColor kBannerRed = qColour(layout::kBannerRed);
inline const QColor kBannerText = qColour(layout::kBannerText);
inline const QColor kRetryFace = qColour(layout::kRetryFace);
inline const QColor kMaskWhite = qColour(layout::kMaskWhite);

inline const QString kBannerTip = qText(layout::kBannerTip);

inline const QString kGothic = qText(layout::kGothic);
inline const QString kTimes = qText(layout::kTimes);

// Sizes are in pixels at 96 dpi, whatever the screen's dpi says. An empty family is the
// application's default face.
inline QFont fontOf(const QString& family, int pixels, bool bold = false) {
  QFont f = family.isEmpty() ? QFont() : QFont(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

inline QRect qRect(layout::PixelRect r) { return QRect(r.x, r.y, r.width, r.height); }
inline QRect pxRect(double left, double top, double width, double height) {
  return qRect(layout::pxRect(left, top, width, height));
}

}  // namespace pirunamo::window
