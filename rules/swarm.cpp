// The jellyfish swarm and the banner scroll: Timer1_Timer.
#include <cmath>

#include "rules/game.h"

namespace pirunamo {
namespace {

// Places in twips, sizes in points.

// The swarm chases faster as it thins: 300 a tick, less 50 for every jellyfish still live.
constexpr int16_t kFullSpeed = 300;
constexpr int16_t kSlowerPerLive = 50;

// A respawned jellyfish's corner is drawn from a band that reaches 1000 above the playfield and
// 300 left of it, and is 1000 shorter and 1000 wider than the playfield.
constexpr double kRespawnBandHeight = Playfield::ScaleHeight - 1000;
constexpr double kRespawnAbove = 1000;
constexpr double kRespawnBandWidth = Playfield::ScaleWidth + 1000;
constexpr double kRespawnLeftOf = 300;

// A jellyfish above 60 pt eats her when its mouth, 290 right of and 350 below its corner, is
// less than 300 from her corner on each axis, after 50 is added to each difference.
constexpr double kMouthRight = 290, kMouthDown = 350;
constexpr double kBiteSlack = 50;
constexpr double kBiteReach = 300;
constexpr Points kEatsAbove = Points::whole(60);

// A jellyfish grows a point a tick. Past 72 pt it vanishes and drops to 8 pt, realized as 8.25;
// one tick later it has grown to exactly 9 pt, and one that starts a tick at 9 pt respawns.
constexpr Points kGrowth = Points::whole(1);
constexpr Points kLargest = Points::whole(72);
constexpr Points kRestartSize = Points::whole(8);
constexpr Points kRespawnSize = Points::whole(9);

}  // namespace

void Game::Timer1_Timer() {
  int16_t speed = kFullSpeed;
  for (int16_t s : f_.struck)
    if (s == 0) speed -= kSlowerPerLive;

  for (size_t i = 0; i < f_.Label2.size(); ++i) {
    if (f_.struck[i] != 0) continue;
    Label& jelly = f_.Label2[i];

    if (jelly.FontSize() == kRespawnSize) {  // respawn, Top's draw first
      jelly.Visible = true;
      jelly.Top = Int(kRespawnBandHeight * s_.random.draw() - kRespawnAbove);
      jelly.Left = Int(kRespawnBandWidth * s_.random.draw() - kRespawnLeftOf);
    }

    // Chase: left edges compared; equal ones move right.
    if (jelly.Left > f_.imgLurro.Left)
      jelly.Left = jelly.Left - speed;
    else
      jelly.Left = jelly.Left + speed;

    jelly.setFontSize(jelly.FontSize() + kGrowth);

    // Eat test, worked left to right: the slack is added to each difference, not subtracted.
    const double herTop = f_.imgLurro.Top, herLeft = f_.imgLurro.Left;
    const double top = jelly.Top, left = jelly.Left;
    if (std::fabs(top + kMouthDown - herTop + kBiteSlack) < kBiteReach &&
        std::fabs(left + kMouthRight - herLeft + kBiteSlack) < kBiteReach && jelly.FontSize() > kEatsAbove)
      make();

    if (jelly.FontSize() > kLargest) {
      jelly.Visible = false;
      jelly.setFontSize(kRestartSize);
    }

    // The swim pose follows the size rounded to whole points: even shows the first pose.
    const int64_t n = CInt(jelly.FontSize()) % 2;
    jelly.Caption = f_.Label3[n == 0 ? 0 : 1].Caption;
  }

  bannerscroll();
}

void Game::bannerscroll() {
  switch (f_.direction) {
    case Direction::Right: f_.hscroll = 1; break;
    case Direction::Left: f_.hscroll = -1; break;
    case Direction::Up: f_.vscroll = 1; break;
    case Direction::Down: f_.vscroll = -1; break;
    default: break;
  }
  if (f_.Text1.MultiLine) s_.banner.scroll(f_.hscroll, f_.vscroll);
}

}  // namespace pirunamo
