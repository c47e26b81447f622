// Seams driven by a script: a settable clock, a queue of draws, and a log of every call.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "record/seam_call.h"
#include "rules/game.h"

namespace pirunamo {

struct NoDrawQueued : std::runtime_error {
  NoDrawQueued() : std::runtime_error("no draw queued") {}
};

class ScriptedSeams final : public Clock, public RandomSource, public SoundCues, public BannerScroll {
 public:
  OleDate now() override { return clock; }
  double draw() override;
  void reseed(OleDate) override { note(SeamCall::reseed()); }
  void play(std::string_view file) override { note(SeamCall::cue(file)); }
  void scroll(int32_t chars, int32_t lines) override { note(SeamCall::scroll(chars, lines)); }

  Seams seams() { return Seams{*this, *this, *this, *this}; }
  // Hands over the calls made since the last take, and how many more were left out of them.
  std::vector<SeamCall> takeCalls();
  long long takeLeftOut() { return std::exchange(leftOut, 0); }

  // What the clock reads before a scenario sets it: 2000-01-01 00:00:00.
  static OleDate startClock();
  // Forgets the calls made since the last take, as a dump with no state to compare does.
  void dropCalls() {
    calls.clear();
    leftOut = 0;
  }

  OleDate clock = startClock();
  std::deque<double> draws;  // returned in order
  std::vector<SeamCall> calls;
  // So that a huge count of ticks between two dumps runs in bounded memory, calls beyond this many
  // are only counted (about 6 MB of them).
  static constexpr size_t kCallsKept = 100000;
  long long leftOut = 0;

 private:
  void note(SeamCall c) {
    if (calls.size() < kCallsKept)
      calls.push_back(std::move(c));
    else
      ++leftOut;
  }
};

}  // namespace pirunamo
