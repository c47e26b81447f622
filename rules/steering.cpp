// Steering and swimming: Form_Keyup, timMove_Timer and stepfield with its edge turns.
#include <algorithm>
#include <span>

#include "rules/game.h"

namespace pirunamo {
namespace {

// How far she swims a swim tick along each axis she moves on, in twips.
constexpr int kStroke = 40;
// She turns back once her bottom edge sinks below this height over the playfield's bottom, in twips.
constexpr double kBottomBand = 2000;

// The key table: Windows virtual-key codes and the direction each sets; 0 draws a new one.
struct KeyRow {
  int16_t code, direction;
};
constexpr KeyRow kKeys[] = {
    {103, 7}, {55, 7},            // keypad 7, digit 7
    {38, 8},  {104, 8}, {56, 8},  // Up, keypad 8, digit 8
    {105, 9}, {57, 9},            // keypad 9, digit 9
    {37, 4},  {100, 4}, {85, 4},  // Left, keypad 4, U
    {101, 0}, {73, 0},            // keypad 5, I
    {39, 6},  {102, 6}, {79, 6},  // Right, keypad 6, O
    {97, 1},  {74, 1},            // keypad 1, J
    {40, 2},  {98, 2},  {75, 2},  // Down, keypad 2, K
    {99, 3},  {76, 3},            // keypad 3, L
};

// The direction a released key sets; 0 for "draw one", -1 for a key that steers nothing.
int16_t directionForKey(int16_t code) {
  for (const KeyRow& row : kKeys)
    if (row.code == code) return row.direction;
  return -1;
}

struct SwimRow {
  int dx, dy;
  std::span<const Image> frames;
};

SwimRow swimRow(Playfield& f) {
  switch (f.direction) {
    case Direction::Left: return {-kStroke, 0, f.imgLFLurro};
    case Direction::Up: return {0, -kStroke, f.imgUPLurro};
    case Direction::Down: return {0, kStroke, f.imgDWLurro};
    case Direction::UpRight: return {kStroke, -kStroke, f.Imgrguplurro};
    case Direction::DownRight: return {kStroke, kStroke, f.Imgrgdownlurro};
    case Direction::UpLeft: return {-kStroke, -kStroke, f.Imglfuplurro};
    case Direction::DownLeft: return {-kStroke, kStroke, f.Imglfdownlurro};
    default: return {kStroke, 0, f.imgRGLurro};  // right, and any value outside the eight codes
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
  } else if (her.Top > Single(Playfield::ScaleHeight - her.Height() - kBottomBand)) {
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
