// Seams driven by a script: a settable clock, a queue of draws, and a log of every call.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/game.h"
#include "tools/seam_call.h"

namespace pirunamo {

struct NoDrawQueued : std::runtime_error {
  NoDrawQueued() : std::runtime_error("no draw queued") {}
};

class ScriptedSeams final : public Clock, public RandomSource, public SoundCues, public BannerScroll {
 public:
  ScriptedSeams();

  OleDate now() override { return clock; }
  double draw() override;
  void reseed(OleDate) override { calls.push_back(SeamCall::reseed()); }
  void play(std::string_view file) override { calls.push_back(SeamCall::cue(file)); }
  void scroll(int32_t chars, int32_t lines) override { calls.push_back(SeamCall::scroll(chars, lines)); }

  Seams seams() { return Seams{*this, *this, *this, *this}; }
  // Hands over the calls made since the last take.
  std::vector<SeamCall> takeCalls();

  OleDate clock;             // 2000-01-01 00:00:00 until set
  std::deque<double> draws;  // returned in order
  std::vector<SeamCall> calls;
};

}  // namespace pirunamo
