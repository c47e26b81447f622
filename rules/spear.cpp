// The spear: Form_Mousedown, the spear step and the contact test spearhit.
#include <cmath>

#include "rules/game.h"

namespace pirunamo {
namespace {

// Distances in twips. The spear sinks 30 a step while its top is above the floor at 3500.
constexpr double kFloor = 3500;
constexpr double kSink = 30;

// She takes the spear when its corner lies less than 150 from her hand on each axis; her hand is
// 100 right of and 200 below her corner.
constexpr double kHandRight = 100, kHandDown = 200;
constexpr double kPickUpReach = 150;

// Taking it, she strikes every jellyfish above 20 pt whose aim point, 300 right of and below its
// corner, lies less than 400 on each axis from the spear's point, 100 right of and below her corner.
constexpr double kSpearPointRight = 100, kSpearPointDown = 100;
constexpr double kJellyAim = 300;
constexpr double kStrikeReach = 400;
constexpr Points kStrikableAbove = Points::whole(20);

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
  if (within(herLeft + kHandRight, spearLeft, kPickUpReach) &&
      within(herTop + kHandDown, spearTop, kPickUpReach)) {
    spear.Visible = false;
    s_.sounds.play(kPickUpCue);
    f_.imgLurro.setPicture(f_.imgyarillurro.picture());
    for (size_t i = 0; i < f_.Label2.size(); ++i) {
      Label& jelly = f_.Label2[i];
      if (within(herLeft + kSpearPointRight, jelly.Left + kJellyAim, kStrikeReach) &&
          within(herTop + kSpearPointDown, jelly.Top + kJellyAim, kStrikeReach) &&
          jelly.FontSize() > kStrikableAbove && f_.struck[i] == 0) {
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
