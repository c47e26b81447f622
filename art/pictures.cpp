/*
 * Holds one constant table that ties an object's name to its picture file, and two ways to read
 * it. pictures() hands out the whole table, while pictureOf() searches it for one name and gives a
 * pointer to the row itself. Nothing is built or changed at run time, so the span and the pointers
 * stay valid for the whole program and need no lock.
 */
#include "art/pictures.h"

namespace pirunamo::art {
namespace {

using enum Turn;
constexpr Backing kSea = Backing::Sea;

// Width and height are those of the finished file, so a quarter turn swaps them: spear.png is 54
// by 7, but spear_up.png and spear_down.png are 7 by 54. The drawn name refers to a picture whose
// own turn is None, never to another turned copy, so a file is at most one turn away from its
// source.
constexpr PictureFile kPictures[] = {
    {"imgLurro", "mermaid_left_0.png", "mermaid_left_0.png", None, 64, 32, kSea},
    {"imgLFLurro(0)", "mermaid_left_0.png", "mermaid_left_0.png", None, 64, 32, kSea},
    {"imgLFLurro(1)", "mermaid_left_1.png", "mermaid_left_1.png", None, 64, 32, kSea},
    {"imgRGLurro(0)", "mermaid_right_0.png", "mermaid_left_0.png", Mirror, 64, 32, kSea},
    {"imgRGLurro(1)", "mermaid_right_1.png", "mermaid_left_1.png", Mirror, 64, 32, kSea},
    {"imgUPLurro(0)", "mermaid_up_0.png", "mermaid_up_0.png", None, 64, 64, kSea},
    {"imgUPLurro(1)", "mermaid_up_1.png", "mermaid_up_1.png", None, 64, 64, kSea},
    {"imgUPLurro(2)", "mermaid_up_2.png", "mermaid_up_0.png", Mirror, 64, 64, kSea},
    {"imgUPLurro(3)", "mermaid_up_3.png", "mermaid_up_1.png", Mirror, 64, 64, kSea},
    {"imgDWLurro(0)", "mermaid_down_0.png", "mermaid_up_0.png", Flip, 64, 64, kSea},
    {"imgDWLurro(1)", "mermaid_down_1.png", "mermaid_up_1.png", Flip, 64, 64, kSea},
    {"imgDWLurro(2)", "mermaid_down_2.png", "mermaid_up_0.png", MirrorAndFlip, 64, 64, kSea},
    {"imgDWLurro(3)", "mermaid_down_3.png", "mermaid_up_1.png", MirrorAndFlip, 64, 64, kSea},
    {"Imglfuplurro(0)", "mermaid_upleft_0.png", "mermaid_upleft_0.png", None, 58, 41, kSea},
    {"Imglfuplurro(1)", "mermaid_upleft_1.png", "mermaid_upleft_1.png", None, 58, 41, kSea},
    {"Imgrguplurro(0)", "mermaid_upright_0.png", "mermaid_upleft_0.png", Mirror, 58, 41, kSea},
    {"Imgrguplurro(1)", "mermaid_upright_1.png", "mermaid_upleft_1.png", Mirror, 58, 41, kSea},
    {"Imglfdownlurro(0)", "mermaid_downleft_0.png", "mermaid_downleft_0.png", None, 58, 44, kSea},
    {"Imglfdownlurro(1)", "mermaid_downleft_1.png", "mermaid_downleft_1.png", None, 58, 44, kSea},
    {"Imgrgdownlurro(0)", "mermaid_downright_0.png", "mermaid_downleft_0.png", Mirror, 58, 44, kSea},
    {"Imgrgdownlurro(1)", "mermaid_downright_1.png", "mermaid_downleft_1.png", Mirror, 58, 44, kSea},
    {"imgyarillurro", "mermaid_armed.png", "mermaid_armed.png", None, 64, 67, kSea},
    {"Picture1(0)", "spear.png", "spear.png", None, 54, 7, kSea},
    {"Picture1(1)", "spear.png", "spear.png", None, 54, 7, kSea},
    {"Picture1(2)", "spear_left.png", "spear.png", Mirror, 54, 7, kSea},
    {"Picture1(3)", "spear_up.png", "spear.png", ClockwiseAndFlip, 7, 54, kSea},
    {"Picture1(4)", "spear_down.png", "spear.png", Clockwise, 7, 54, kSea},
    {"background", "background.png", "background.png", None, 380, 280, kSea},
    {"emblem", "emblem.png", "emblem.png", None, 88, 79, Backing::White},
    {"icon", "icon.png", "icon.png", None, 32, 32, Backing::Transparent},
    {"icon48", "icon48.png", "icon48.png", None, 48, 48, Backing::Transparent},
    {"cursor", "cursor.png", "cursor.png", None, 32, 32, Backing::Transparent},  // hotspot (0, 0)
};

}  // namespace

std::span<const PictureFile> pictures() { return kPictures; }

const PictureFile* pictureOf(std::string_view object) {
  // The match is exact, case included: "Imglfuplurro(0)" is found and "imglfuplurro(0)" is not. No
  // name occurs twice in the table, so the order of the rows does not affect the result.
  for (const PictureFile& p : kPictures)
    if (p.object == object) return &p;
  return nullptr;
}

}  // namespace pirunamo::art
