// The frame with no toolkit, as every build compiles it: games played at random and painted after every
// call, with the buttons and the drag outline in every state. Each paint must cover every pixel whatever
// the buffer held before, and the banner must only ever be scrolled to a place its sheets hold. Painting
// only what changed must give the same pixels, and its rectangles must hold every pixel that changed.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/widget_sheet.h"
#include "layout/stacking.h"
#include "play/dispatch.h"
#include "rules/system_seams.h"
#include "support/play/random_player.h"
#include "support/sound/quiet_cues.h"

namespace {

using namespace pirunamo;
using Button = frame::WidgetStates::Button;

// A clock that moves on 37 seconds at each reading, so that games end after times of every length.
class SteppingClock final : public Clock {
 public:
  OleDate now() override { return OleDate{45000.5 + 37.0 * readings_++ / 86400}; }

 private:
  int64_t readings_ = 0;
};

// Why a painted frame is wrong, or nothing.
std::string fault(const std::vector<uint8_t>& onBlack, const std::vector<uint8_t>& onWhite,
                  const frame::BannerView& banner) {
  for (std::size_t i = 3; i < onBlack.size(); i += 4)
    if (onBlack[i] != 255)
      return "pixel (" + std::to_string(i / 4 % frame::Frame::kWidth) + ", " +
             std::to_string(i / 4 / frame::Frame::kWidth) + ") is left unpainted";
  if (onBlack != onWhite) return "what was painted depends on what the buffer held before";
  const frame::WidgetSheets& s = frame::widgetSheets();
  if (!std::binary_search(s.acrossValues.begin(), s.acrossValues.end(),
                          static_cast<int16_t>(banner.across())) ||
      banner.down() < 0 || banner.down() > s.downMax)
    return "the banner is scrolled to " + std::to_string(banner.across()) + " pixels across and " +
           std::to_string(banner.down()) + " lines down, which its sheets do not hold";
  return {};
}

// Why a paint of only what changed is wrong against the whole one, given the whole one before it, or
// nothing.
std::string changesFault(const std::vector<uint8_t>& kept, const std::vector<uint8_t>& whole,
                         const std::vector<uint8_t>& before, const std::vector<layout::PixelRect>& rects) {
  constexpr int w = frame::Frame::kWidth, h = frame::Frame::kHeight;
  std::vector<int> cover(static_cast<std::size_t>(w) * h);
  for (const layout::PixelRect& r : rects) {
    if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + r.width > w || r.y + r.height > h)
      return "a rectangle lies outside the client area";
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        if (++cover[static_cast<std::size_t>(y) * w + x] > 1) return "two rectangles overlap";
  }
  for (std::size_t p = 0; p < cover.size(); ++p) {
    const auto at = [&] { return " at (" + std::to_string(p % w) + ", " + std::to_string(p / w) + ")"; };
    if (!std::equal(&kept[p * 4], &kept[p * 4 + 4], &whole[p * 4]))
      return "painting what changed differs" + at();
    if (!cover[p] && !std::equal(&before[p * 4], &before[p * 4 + 4], &whole[p * 4]))
      return "a pixel changed outside the rectangles" + at();
  }
  return {};
}

// Plays calls of a game from seed, painting after each; false, with a line on stderr, at the first fault.
bool playAndPaint(uint64_t seed, int calls) {
  SteppingClock clock;
  SystemRandom random(seed);
  QuietCues cues;
  frame::BannerView banner;
  Playfield field;
  Game game(field, {clock, random, cues, banner});
  dispatch(game, {HandlerCall::Load});
  const Label credit = layout::creditLine();
  const frame::Frame painter(field, credit);
  frame::Frame changes(field, credit);
  RandomPlayer player(seed);
  std::mt19937_64 choice(seed);
  const auto roll = [&](int low, int high) { return std::uniform_int_distribution(low, high)(choice); };
  const frame::WidgetSheets& s = frame::widgetSheets();
  std::vector<uint8_t> onBlack(frame::Frame::kBytes), onWhite(frame::Frame::kBytes);
  std::vector<uint8_t> kept(frame::Frame::kBytes, 77), before;
  for (int call = 1; call <= calls; ++call) {
    dispatch(game, player.next(field));
    frame::WidgetStates widgets;
    widgets.down = static_cast<Button>(roll(0, 2));
    widgets.focus = static_cast<Button>(roll(0, 2));
    if (roll(0, 1))
      widgets.outline = layout::PixelRect{roll(-s.outlineWidth - 2, frame::Frame::kWidth + 2),
                                          roll(-s.outlineHeight - 2, frame::Frame::kHeight + 2),
                                          s.outlineWidth, s.outlineHeight};
    std::fill(onBlack.begin(), onBlack.end(), 0);
    std::fill(onWhite.begin(), onWhite.end(), 255);
    painter.paint(banner, widgets, onBlack);
    painter.paint(banner, widgets, onWhite);
    const std::vector<layout::PixelRect> rects = changes.paintChanges(banner, widgets, kept);
    std::string why = fault(onBlack, onWhite, banner);
    if (why.empty()) why = changesFault(kept, onBlack, before.empty() ? onBlack : before, rects);
    before = onBlack;
    if (!why.empty()) {
      std::fprintf(stderr, "frame.painted: seed %llu, call %d: %s\n", static_cast<unsigned long long>(seed),
                   call, why.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main() {
  bool passed = true;
  for (uint64_t seed : {1, 2, 3}) passed = playAndPaint(seed, 1500) && passed;
  return passed ? 0 : 1;
}
