// How the window looks, as data any front end draws from: its size and caption, the colours, the
// font names and sizes, the tooltips, and the twip-to-pixel rule.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "rules/numbers.h"
#include "rules/playfield.h"

namespace pirunamo::layout {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The client area is the playfield's scale, in whole pixels.
constexpr int kClientWidth = static_cast<int>(Playfield::ScaleWidth / kTwipsPerPixel + 0.5);
constexpr int kClientHeight = static_cast<int>(Playfield::ScaleHeight / kTwipsPerPixel + 0.5);
constexpr int kOpenLeft = 148;  // the client area's top-left corner on the screen
constexpr int kOpenTop = 199;

constexpr std::string_view kTitle = "ピルナモ！";

constexpr Rgb kWindowColour{72, 0, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kResultGreen{0, 255, 0};
constexpr Rgb kBannerRed{255, 0, 0};
constexpr Rgb kBannerText{0, 255, 255};
constexpr Rgb kCreditRed{255, 0, 0};
constexpr Rgb kRetryFace{192, 192, 192};
constexpr Rgb kMaskWhite{255, 255, 255};

// The credit line's tip: its contact address.
constexpr std::string_view kCreditTip = "mailto:ronvi@example.org";

constexpr std::string_view kMermaidTip = "矢印キー（←↑→↓）で方向替え。（テンキーも可）";
constexpr std::string_view kBannerTip = "自動スクロールするテキスト・ボックス";
constexpr std::string_view kSpearTip = "マウス・クリックで人魚へわたせる。";

struct JellyLook {
  Rgb colour;
  std::string_view tip;
};
constexpr JellyLook kJellyLooks[5] = {
    {{255, 255, 0}, "黄クラゲ"},   {{255, 128, 0}, "茶クラゲ"},     {{255, 0, 255}, "紅クラゲ"},
    {{0, 255, 0}, "みどりクラゲ"}, {{192, 192, 192}, "灰色クラゲ"},
};

// Font names as the layout gives them; each front end maps them to faces it has.
constexpr std::string_view kGothic = "ＭＳ Ｐゴシック";
constexpr std::string_view kTimes = "Times New Roman";
constexpr int kDefaultFontPixels = 12;  // 9 pt at 96 dpi; sizes are pixels at 96 dpi (0.75 pt to the pixel)

// Twips to whole logical pixels, nearest.
inline int px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};
inline PixelRect pxRect(double left, double top, double width, double height) {
  return {px(left), px(top), px(width), px(height)};
}

}  // namespace pirunamo::layout
