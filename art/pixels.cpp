/*
 * Turns the packed pictures into RGBA bytes on demand and keeps them. A lookup by object name goes
 * through pictureOf() to a file name and then to an index, which rgbaOf() unpacks on its first
 * use. The Pixels handed out are views into that store, so copying one copies no pixels.
 */
#include "art/pixels.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "art/packed_pixels.h"

namespace pirunamo::art {
namespace {

// Where a turned copy's pixel (x, y) lies in the picture it turns, w wide and h high.
std::size_t sourceOf(Turn turn, int x, int y, int w, int h) {
  int sx = x, sy = y;
  // For Clockwise on the spear, w is 54 and h is 7: the copy's (3, 53) reads source (53, 3), so
  // the right end becomes the bottom.
  switch (turn) {
    case Turn::None: break;
    case Turn::Mirror: sx = w - 1 - x; break;
    case Turn::Flip: sy = h - 1 - y; break;
    case Turn::MirrorAndFlip: sx = w - 1 - x, sy = h - 1 - y; break;
    case Turn::Clockwise: sx = y, sy = h - 1 - x; break;
    case Turn::ClockwiseAndFlip: sx = w - 1 - y, sy = h - 1 - x; break;
  }
  return static_cast<std::size_t>(sy) * w + sx;
}

// A file's pixels, unpacked the first time they are asked for.
struct Unpacked {
  std::once_flag once;
  std::vector<std::uint8_t> rgba;
};

std::span<const std::uint8_t> rgbaOf(std::size_t k) {
  // Built at full size and never resized, since the returned spans point into its elements and a
  // once_flag cannot be moved.
  static std::vector<Unpacked> all(packedPictures().size());
  Unpacked& u = all[k];
  std::call_once(u.once, [&] {
    const PackedPicture& p = packedPictures()[k];
    u.rgba.resize(std::size_t{4} * p.width * p.height);
    std::uint8_t* to = u.rgba.data();
    if (p.copyOf < 0) {
      for (std::uint8_t i : p.indices) std::memcpy(to, &p.palette[4 * i], 4), to += 4;
      return;
    }
    const PackedPicture& from = packedPictures()[static_cast<std::size_t>(p.copyOf)];
    // The source is unpacked first, under its own flag. An entry must not lead back to itself, or
    // this call would wait on the flag already running.
    const std::span<const std::uint8_t> source = rgbaOf(static_cast<std::size_t>(p.copyOf));
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x, to += 4)
        std::memcpy(to, &source[4 * sourceOf(p.turn, x, y, from.width, from.height)], 4);
  });
  return u.rgba;
}

Pixels pixelsAt(std::size_t k) {
  const PackedPicture& p = packedPictures()[k];
  return {p.file, p.width, p.height, rgbaOf(k)};
}

}  // namespace

std::span<const Pixels> allPixels() {
  static const std::vector<Pixels> all = [] {
    std::vector<Pixels> files;
    for (std::size_t k = 0; k < packedPictures().size(); ++k) files.push_back(pixelsAt(k));
    return files;
  }();
  return all;
}

Pixels pixels(std::string_view file) {
  for (std::size_t k = 0; k < packedPictures().size(); ++k)
    if (packedPictures()[k].file == file) return pixelsAt(k);
  return {};
}

Pixels pixelsOf(std::string_view object) {
  const PictureFile* p = pictureOf(object);
  return p ? pixels(p->file) : Pixels{};
}

}  // namespace pirunamo::art
