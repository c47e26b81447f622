// The frame with no toolkit, as every build compiles it: games played at random and painted after every
// call, with the buttons and the drag outline in every state. Each paint must cover every pixel whatever
// the buffer held before, and the banner must only ever be scrolled to a place its sheets hold.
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
  const frame::WidgetSheets& s = frame::kWidgetSheets;
  if (!std::binary_search(s.acrossValues.begin(), s.acrossValues.end(),
                          static_cast<int16_t>(banner.across())) ||
      banner.down() < 0 || banner.down() > s.downMax)
    return "the banner is scrolled to " + std::to_string(banner.across()) + " pixels across and " +
           std::to_string(banner.down()) + " lines down, which its sheets do not hold";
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
  RandomPlayer player(seed);
  std::mt19937_64 choice(seed);
  const auto roll = [&](int low, int high) { return std::uniform_int_distribution(low, high)(choice); };
  const frame::WidgetSheets& s = frame::kWidgetSheets;
  std::vector<uint8_t> onBlack(frame::Frame::kBytes), onWhite(frame::Frame::kBytes);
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
    if (const std::string why = fault(onBlack, onWhite, banner); !why.empty()) {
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
