/*
 * Hands out the queued draws in order, logging those that succeed, and gives up the log on
 * request.
 */
#include "record/scripted_seams.h"

namespace pirunamo {

OleDate ScriptedSeams::startClock() { return *toOleDate(CivilTime{2000, 1, 1, 0, 0, 0}); }

double ScriptedSeams::draw() {
  if (draws.empty()) throw NoDrawQueued();
  const double r = draws.front();
  draws.pop_front();
  note(SeamCall::draw(r));
  return r;
}

std::vector<SeamCall> ScriptedSeams::takeCalls() {
  std::vector<SeamCall> out;
  // Swapping empties the log for the next take; leftOut is untouched and has its own take.
  out.swap(calls);
  return out;
}

}  // namespace pirunamo
