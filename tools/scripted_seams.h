// Seams driven by a script: a settable clock, a queue of draws, and a log of every call.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/game.h"

namespace pirunamo {

// One call through a seam, as the simulator reports it.
struct SeamCall {
  enum Kind { Reseed, Draw, Cue, Scroll } kind = Reseed;
  double r = 0;                  // Draw: the number returned
  std::string file;              // Cue
  int32_t chars = 0, lines = 0;  // Scroll
  friend bool operator==(const SeamCall&, const SeamCall&) = default;

  static SeamCall reseed() { return SeamCall{}; }
  static SeamCall draw(double r) {
    SeamCall c;
    c.kind = Draw;
    c.r = r;
    return c;
  }
  static SeamCall cue(std::string_view file) {
    SeamCall c;
    c.kind = Cue;
    c.file = file;
    return c;
  }
  static SeamCall scroll(int32_t chars, int32_t lines) {
    SeamCall c;
    c.kind = Scroll;
    c.chars = chars;
    c.lines = lines;
    return c;
  }
};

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
