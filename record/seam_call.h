// One call through a seam, as a dump reports it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pirunamo {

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

}  // namespace pirunamo
