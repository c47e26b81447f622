// Every handler and procedure of the game, run on the playfield model through the seams.
#pragma once

#include <cstdint>

#include "playfield.h"
#include "seams.h"

namespace pirunamo {

constexpr std::string_view kPickUpCue = "ei.wav";
constexpr std::string_view kStrikeCue = "kurage.wav";

class Game {
 public:
  Game(Playfield& field, Seams seams) : f_(field), s_(seams) {}

  // Handlers (lifecycle.cpp, steering.cpp, spear.cpp, swarm.cpp).
  void Form_Load();
  void timMove_Timer();
  void Timer1_Timer();
  void Form_Keyup(int16_t KeyCode, int16_t Shift);
  void Form_Mousedown(int16_t Button, int16_t Shift, float X, float Y);
  void cmdRetry_Click();
  void cmdQuit_Click();

  // Procedures.
  int16_t pickdir(int16_t& variable);
  void make();
  void kati();
  void stepfield();
  void spearstep();
  void spearhit();
  void bannerscroll();

  Playfield& field() { return f_; }

 private:
  void endGame(std::string_view message);
  void edgeturns();

  Playfield& f_;
  Seams s_;
};

}  // namespace pirunamo
