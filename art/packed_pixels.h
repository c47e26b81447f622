// The picture files as the build packs them (assets/src/pixel_source.py), for art/pixels.cpp to unpack
// once: each file's palette and a palette index per pixel, or, for a file that is a turned copy of one
// before it, which one and how it is turned.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "art/pictures.h"

namespace pirunamo::art {

struct PackedPicture {
  std::string_view file;
  int width = 0;
  int height = 0;
  std::span<const std::uint8_t> palette;  // R, G, B and A of each entry
  std::span<const std::uint8_t> indices;  // an entry's number for each pixel, rows top to bottom
  int copyOf = -1;                        // a turned copy's picture, by its place in packedPictures()
  Turn turn = Turn::None;                 // how that picture is turned to give this one
};

std::span<const PackedPicture> packedPictures();

}  // namespace pirunamo::art
