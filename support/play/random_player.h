// The one random player of the tests and benchmarks: anything a player can do, in an order fixed by
// its seed. Its calls go through dispatch() (play/dispatch.h), as a front end's do.
#pragma once

#include <cstdint>
#include <iterator>
#include <limits>
#include <random>

#include "record/handler_call.h"
#include "rules/playfield.h"

namespace pirunamo {

class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : choice_(seed) {}

  // The next call for a game in the state of field. While it plays, mostly ticks of the timers that
  // run, 5 swims to 3 swarms as their paces give them, so that ticks come in runs between moves.
  // Once it has ended, moves, with one chance in five of a retry each time.
  HandlerCall next(const Playfield& field) {
    const bool swims = field.timMove.Enabled, swarms = field.Timer1.Enabled;
    if (!swims && !swarms) return roll(5) == 0 ? HandlerCall{HandlerCall::Retry} : move();
    const int r = roll(100);
    if (r < 50 && swims) return {HandlerCall::Swim};
    if (r < 80 && swarms) return {HandlerCall::Swarm};
    return move();
  }

 private:
  // A key release or a press. Keys: mostly those that steer, then any code a keyboard sends, and
  // one time in twenty any code at all. Presses: on the playfield or near it, and one time in twenty
  // anywhere a single can reach.
  HandlerCall move() {
    const int r = roll(20);
    if (r < 8) return key(kSteeringKeys[roll(std::size(kSteeringKeys))]);
    if (r < 11) return key(roll(256));
    if (r < 12) return key(between(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
    constexpr double kNear = 1000, kFar = 3e38;
    const double x = r < 19 ? between(-kNear, Playfield::ScaleWidth + kNear) : between(-kFar, kFar);
    const double y = r < 19 ? between(-kNear, Playfield::ScaleHeight + kNear) : between(-kFar, kFar);
    return {HandlerCall::Press, 0, float(x), float(y)};
  }

  int roll(std::size_t sides) { return between(0, int(sides) - 1); }
  int between(int low, int high) { return std::uniform_int_distribution(low, high)(choice_); }
  double between(double low, double high) { return std::uniform_real_distribution(low, high)(choice_); }
  static HandlerCall key(int code) { return {HandlerCall::Key, int16_t(code)}; }

  // Arrows, keypad 1 to 9, digits 7 to 9, U I O J K L.
  static constexpr int16_t kSteeringKeys[] = {37,  38,  39, 40, 97, 98, 99, 100, 101, 102, 103,
                                              104, 105, 55, 56, 57, 85, 73, 79,  74,  75,  76};
  std::mt19937_64 choice_;
};

}  // namespace pirunamo
