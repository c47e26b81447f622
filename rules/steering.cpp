// Steering and swimming: Form_Keyup, timMove_Timer and stepfield with its edge turns.
#include <algorithm>
#include <span>

#include "game.h"

namespace pirunamo {
namespace {

// The direction a released key sets; 0 for "draw one", -1 for a key that steers nothing.
int16_t directionForKey(int16_t code) {
  switch (code) {
    case 103: case 55: return Direction::UpLeft;
    case 38: case 104: case 56: return Direction::Up;
    case 105: case 57: return Direction::UpRight;
    case 37: case 100: case 85: return Direction::Left;
    case 101: case 73: return 0;
    case 39: case 102: case 79: return Direction::Right;
    case 97: case 74: return Direction::DownLeft;
    case 40: case 98: case 75: return Direction::Down;
    case 99: case 76: return Direction::DownRight;
    default: return -1;
  }
}

struct SwimRow {
  int dx, dy;
  std::span<const Image> frames;
};

SwimRow swimRow(Playfield& f) {
  switch (f.direction) {
    case Direction::Left: return {-40, 0, f.imgLFLurro};
    case Direction::Up: return {0, -40, f.imgUPLurro};
    case Direction::Down: return {0, 40, f.imgDWLurro};
    case Direction::UpRight: return {40, -40, f.Imgrguplurro};
    case Direction::DownRight: return {40, 40, f.Imgrgdownlurro};
    case Direction::UpLeft: return {-40, -40, f.Imglfuplurro};
    case Direction::DownLeft: return {-40, 40, f.Imglfdownlurro};
    default: return {40, 0, f.imgRGLurro};  // right, and any value outside the eight codes
  }
}

}  // namespace

void Game::Form_Keyup(int16_t KeyCode, int16_t /*Shift*/) {
  const int16_t set = directionForKey(KeyCode);
  if (set == 0)
    f_.direction = pickdir(f_.direction);
  else if (set > 0)
    f_.direction = set;
  stepfield();
}

void Game::timMove_Timer() {
  const SwimRow row = swimRow(f_);
  const double left = f_.imgLurro.Left;
  const double top = f_.imgLurro.Top;
  f_.imgLurro.Move(left + row.dx, top + row.dy);
  const double r = s_.random.draw();
  const double n = static_cast<double>(row.frames.size());
  // For the largest draws below 1, n * r + 1 rounds up to n + 1: keep the index a real frame.
  const double k = std::min(CInt(Int(n * r + 1) - 1), n - 1);
  f_.imgLurro.setPicture(row.frames[static_cast<size_t>(k)].picture());
  stepfield();
}

void Game::stepfield() {
  spearstep();
  edgeturns();
}

void Game::edgeturns() {
  Image& her = f_.imgLurro;
  int16_t& d = f_.direction;
  if (her.Left <= 0) {
    d = d == Direction::UpLeft ? Direction::UpRight : pickdir(d);
  } else if (her.Left > Single(Playfield::ScaleWidth - her.Width())) {
    d = d == Direction::UpRight ? Direction::UpLeft : pickdir(d);
  } else if (her.Top > Single(Playfield::ScaleHeight - her.Height() - 2000)) {
    if (d == Direction::DownRight)
      d = Direction::UpRight;
    else if (d == Direction::DownLeft)
      d = Direction::UpLeft;
    else
      d = pickdir(d);
  } else if (her.Top < 0) {
    if (d == Direction::UpRight)
      d = Direction::DownRight;
    else if (d == Direction::UpLeft)
      d = Direction::DownLeft;
    else
      d = pickdir(d);
  }
}

}  // namespace pirunamo
