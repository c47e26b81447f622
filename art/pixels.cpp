#include "art/pixels.h"

namespace pirunamo::art {

Pixels pixels(std::string_view file) {
  for (const Pixels& p : allPixels())
    if (p.file == file) return p;
  return {};
}

Pixels pixelsOf(std::string_view object) {
  const PictureFile* p = pictureOf(object);
  return p ? pixels(p->file) : Pixels{};
}

}  // namespace pirunamo::art
