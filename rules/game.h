// Every handler and procedure of the game, run on the playfield model through the seams.
#pragma once

#include <cstdint>

#include "rules/playfield.h"
#include "rules/seams.h"

namespace pirunamo {

constexpr std::string_view kPickUpCue = "ei.wav";      // she takes the spear
constexpr std::string_view kStrikeCue = "kurage.wav";  // the spear strikes a jellyfish

class Game {
 public:
  Game(Playfield& field, Seams seams) : f_(field), s_(seams) {}

  // Handlers, each named after the playfield object and the event it answers.
  void Form_Load();      // starts a game (lifecycle.cpp)
  void timMove_Timer();  // the 30 ms swim tick (steering.cpp)
  void Timer1_Timer();   // the 50 ms swarm tick, which also scrolls the banner (swarm.cpp)
  void Form_Keyup(int16_t KeyCode, int16_t Shift);  // steers, then runs stepfield (steering.cpp)
  void Form_Mousedown(int16_t Button, int16_t Shift, float X, float Y);  // drops the spear (spear.cpp)
  void cmdRetry_Click();  // "もう一度": a new game (lifecycle.cpp)
  void cmdQuit_Click();   // "終わる": asks the window to close (lifecycle.cpp)

  // Draws a direction from 1 to 9 that is neither 5 nor the value `variable` held on entry,
  // reseeding from the clock before every draw. Each draw is written into `variable` as it is
  // made, rejected ones too, so `variable` ends holding the result; the result is also returned.
  int16_t pickdir(int16_t& variable);
  void make();          // the game is lost: a jellyfish has eaten her
  void kati();          // the game is won: all five jellyfish are struck
  void stepfield();     // after every swim tick and key release: the spear step, then the edge turns
  void spearstep();     // above its floor, the spear sinks a step and spearhit runs
  void spearhit();      // the contact test: pick-up, strikes, and the win
  void bannerscroll();  // scrolls the banner a step, following her last straight directions

 private:
  void endGame(std::string_view message);
  void edgeturns();

  Playfield& f_;
  Seams s_;
};

}  // namespace pirunamo
