// Colours, fonts and tooltips of the playfield's objects, and the twip-to-pixel rule.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cmath>

#include "rules/numbers.h"

namespace pirunamo::window {

constexpr int kClientWidth = 380;
constexpr int kClientHeight = 323;
constexpr int kOpenLeft = 148;  // the client area's top-left corner on the screen
constexpr int kOpenTop = 199;

inline const QString kTitle = QStringLiteral("ピルナモ！");

inline const QColor kWindowColour(72, 0, 255);
inline const QColor kResultGreen(0, 255, 0);
inline const QColor kBannerRed(255, 0, 0);
inline const QColor kBannerText(0, 255, 255);
inline const QColor kCreditRed(255, 0, 0);
inline const QColor kRetryFace(192, 192, 192);
inline const QColor kMaskWhite(255, 255, 255);

// The credit line's contact address.
inline const QString kContactAddress = QStringLiteral("ronvi@example.org");

inline const QString kMermaidTip = QStringLiteral("矢印キー（←↑→↓）で方向替え。（テンキーも可）");
inline const QString kBannerTip = QStringLiteral("自動スクロールするテキスト・ボックス");
inline const QString kSpearTip = QStringLiteral("マウス・クリックで人魚へわたせる。");

struct JellyLook {
  QColor colour;
  QString tip;
};
inline const JellyLook kJellyLooks[5] = {
    {QColor(255, 255, 0), QStringLiteral("黄クラゲ")},
    {QColor(255, 128, 0), QStringLiteral("茶クラゲ")},
    {QColor(255, 0, 255), QStringLiteral("紅クラゲ")},
    {QColor(0, 255, 0), QStringLiteral("みどりクラゲ")},
    {QColor(192, 192, 192), QStringLiteral("灰色クラゲ")},
};

// Font names as the layout gives them; setUpApplication() (app_setup.cpp) maps them to installed faces.
inline const QString kGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kTimes = QStringLiteral("Times New Roman");
constexpr int kDefaultFontPixels = 12;  // 9 pt at 96 dpi

// Sizes are in pixels at 96 dpi (0.75 pt to the pixel), whatever the screen's dpi says.
// An empty family is the application's default face.
inline QFont fontOf(const QString& family, int pixels, bool bold = false) {
  QFont f = family.isEmpty() ? QFont() : QFont(family);
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

// Twips to whole logical pixels, nearest.
inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline QRect pxRect(double left, double top, double width, double height) {
  return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace pirunamo::window
