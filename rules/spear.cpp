// The spear: Form_Mousedown, the spear step and the contact test spearhit.
#include <cmath>

#include "game.h"

namespace pirunamo {
namespace {

constexpr double kFloor = 3500;
constexpr double kSink = 30;

// Each distance is worked in double and its size stored as single before the comparison.
bool within(double a, double b, double limit) { return Single(std::fabs(a - b)) < Single(limit); }

}  // namespace

void Game::Form_Mousedown(int16_t /*Button*/, int16_t /*Shift*/, float X, float Y) {
  f_.Picture1[0].Move(X, Y);
}

void Game::spearstep() {
  PictureBox& spear = f_.Picture1[0];
  if (spear.Top < kFloor) {
    spear.Move(spear.Left, spear.Top + kSink);
    spearhit();
  }
}

void Game::spearhit() {
  PictureBox& spear = f_.Picture1[0];
  const double spearLeft = spear.Left, spearTop = spear.Top;
  const double herLeft = f_.imgLurro.Left, herTop = f_.imgLurro.Top;
  if (within(herLeft + 100, spearLeft, 150) && within(herTop + 200, spearTop, 150)) {
    spear.Visible = false;
    s_.sounds.play(kPickUpCue);
    f_.imgLurro.setPicture(f_.imgyarillurro.picture());
    for (size_t i = 0; i < f_.Label2.size(); ++i) {
      Label& jelly = f_.Label2[i];
      if (within(herLeft + 100, jelly.Left + 300, 400) && within(herTop + 100, jelly.Top + 300, 400) &&
          jelly.FontSize() > Points::whole(20) && f_.struck[i] == 0) {
        jelly.Caption = f_.Label3[2].Caption;
        s_.sounds.play(kStrikeCue);
        f_.struck[i] = 1;
      }
    }
  } else {
    spear.Visible = true;
  }
  bool allStruck = true;
  for (int16_t s : f_.struck) allStruck = allStruck && s == 1;
  if (allStruck) kati();
}

}  // namespace pirunamo
