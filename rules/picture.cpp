/*
 * Keeps the fixed table of image names and pixel sizes and finds pictures in it by name. Handles
 * point into the table, so they stay valid for the whole run.
 */
#include "rules/picture.h"

#include <array>

namespace pirunamo {
namespace {

constexpr std::array<PictureData, 21> kPictures{{
    {"imgRGLurro(0)", 64, 32},     {"imgRGLurro(1)", 64, 32},     {"imgLFLurro(0)", 64, 32},
    {"imgLFLurro(1)", 64, 32},     {"imgUPLurro(0)", 64, 64},     {"imgUPLurro(1)", 64, 64},
    {"imgUPLurro(2)", 64, 64},     {"imgUPLurro(3)", 64, 64},     {"imgDWLurro(0)", 64, 64},
    {"imgDWLurro(1)", 64, 64},     {"imgDWLurro(2)", 64, 64},     {"imgDWLurro(3)", 64, 64},
    {"Imgrguplurro(0)", 58, 41},   {"Imgrguplurro(1)", 58, 41},   {"Imglfuplurro(0)", 58, 41},
    {"Imglfuplurro(1)", 58, 41},   {"Imgrgdownlurro(0)", 58, 44}, {"Imgrgdownlurro(1)", 58, 44},
    {"Imglfdownlurro(0)", 58, 44}, {"Imglfdownlurro(1)", 58, 44}, {"imgyarillurro", 64, 67},
}};

}  // namespace

std::span<const PictureData> imagePictures() { return kPictures; }

Picture pictureOf(std::string_view source) {
  // The match is exact, case included: the diagonal frames' names start with a capital I, the
  // others' with a small one.
  for (const PictureData& d : kPictures)
    if (d.source == source) return Picture{&d};
  return Picture{};
}

}  // namespace pirunamo
