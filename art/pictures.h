// Which picture each object shows, as data any front end reads without a toolkit: the PNG file under
// assets/pictures/ that holds it, its size, the drawn picture it copies and how, and how it meets what
// is behind it.
// Every file is an 8-bit palette PNG; a transparent one has a tRNS chunk with alpha 0 or 255 only.
#pragma once

#include <span>
#include <string_view>

namespace pirunamo::art {

// How a file's pixels lie behind the object that shows it.
enum class Backing {
  Sea,          // opaque on the sea colour (64, 0, 255), so that the frame melts into open water
  White,        // opaque on white, the mask colour: the retry button leaves pure white out
  Transparent,  // alpha 0 outside the drawing; the icon's and pointer's
};

// How make_assets.py makes a file from a drawn picture, pixel for pixel.
enum class Turn {
  None,              // drawn as it is
  Mirror,            // left and right swapped
  Flip,              // top and bottom swapped
  MirrorAndFlip,     // both: a half turn
  Clockwise,         // a quarter turn clockwise: what pointed right points down
  ClockwiseAndFlip,  // that, then flipped: what pointed right points up
};

struct PictureFile {
  std::string_view object;  // the name of the object that shows it, e.g. "imgRGLurro(0)"
  std::string_view file;    // e.g. "mermaid_right_0.png"
  std::string_view drawn;   // the drawn picture it is made from, e.g. "mermaid_left_0.png"
  Turn turn;                // None exactly when drawn is file
  int width;
  int height;
  Backing backing;
};

// Every object's picture; several objects may show the same file.
std::span<const PictureFile> pictures();
// The named object's picture, or nullptr.
const PictureFile* pictureOf(std::string_view object);

}  // namespace pirunamo::art
