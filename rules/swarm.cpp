// The jellyfish swarm and the banner scroll: Timer1_Timer.
#include <cmath>

#include "game.h"

namespace pirunamo {

void Game::Timer1_Timer() {
  int16_t speed = 300;
  for (int16_t s : f_.struck)
    if (s == 0) speed -= 50;

  for (size_t i = 0; i < f_.Label2.size(); ++i) {
    if (f_.struck[i] != 0) continue;
    Label& jelly = f_.Label2[i];

    if (jelly.FontSize() == Points::whole(9)) {  // respawn, Top's draw first
      jelly.Visible = true;
      jelly.Top = Int((Playfield::ScaleHeight - 1000) * s_.random.draw() - 1000);
      jelly.Left = Int((Playfield::ScaleWidth + 1000) * s_.random.draw() - 300);
    }

    // Chase: left edges compared; equal ones move right.
    if (jelly.Left > f_.imgLurro.Left)
      jelly.Left = jelly.Left - speed;
    else
      jelly.Left = jelly.Left + speed;

    jelly.setFontSize(jelly.FontSize() + Points::whole(1));

    // Eat test, terms left to right: the +50 is added.
    const double herTop = f_.imgLurro.Top, herLeft = f_.imgLurro.Left;
    const double top = jelly.Top, left = jelly.Left;
    if (std::fabs(top + 350 - herTop + 50) < 300 && std::fabs(left + 290 - herLeft + 50) < 300 &&
        jelly.FontSize() > Points::whole(60))
      make();

    if (jelly.FontSize() > Points::whole(72)) {
      jelly.Visible = false;
      jelly.setFontSize(Points::whole(8));
    }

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
