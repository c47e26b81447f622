// A playfield with scripted seams: a settable clock, queued draws and a log of calls.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "record/scripted_seams.h"

namespace pirunamo {

inline OleDate at(int y, int mo, int d, int h, int mi, int s) {
  return *toOleDate(CivilTime{y, mo, d, h, mi, s});
}

class FieldTest : public ::testing::Test {
 protected:
  FieldTest() : game(field, seams.seams()) {}

  void queue(std::initializer_list<double> rs) { seams.draws.insert(seams.draws.end(), rs); }
  // Runs Form_Load with a draw that gives direction d (1..9, not 5), or another one
  // where pickdir must leave d.
  void load(int16_t d = Direction::Right) {
    if (field.direction == d) d = d == Direction::Right ? Direction::Left : Direction::Right;
    queue({(d - 1) / 9.0 + 0.01});
    game.Form_Load();
    seams.calls.clear();
  }
  std::vector<std::string> cues() const {
    std::vector<std::string> out;
    for (const SeamCall& c : seams.calls)
      if (c.kind == SeamCall::Cue) out.push_back(c.file);
    return out;
  }
  // The draw in [0, 1) that makes pickdir give d.
  static double drawFor(int16_t d) { return (d - 1) / 9.0 + 0.01; }

  Playfield field;
  ScriptedSeams seams;
  Game game;
};

}  // namespace pirunamo
