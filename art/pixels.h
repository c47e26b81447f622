// The pixels of every picture file, packed from assets/pictures/ at build time and each unpacked once,
// when it is first asked for (library art_pixels): a front end or tool with no image decoder draws
// from these.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "art/pictures.h"

namespace pirunamo::art {

struct Pixels {
  std::string_view file;  // e.g. "spear.png"
  int width = 0;
  int height = 0;
  // R, G, B and A of each pixel, rows top to bottom with no padding: width * height * 4 bytes.
  std::span<const std::uint8_t> rgba;
};

// Every file in assets/pictures/, by name.
std::span<const Pixels> allPixels();
// A file's pixels, or empty ones (no bytes) for a file that is not there.
Pixels pixels(std::string_view file);
// The pixels of the picture an object shows, or empty ones for an unknown object.
Pixels pixelsOf(std::string_view object);

}  // namespace pirunamo::art
