// The drawn layer as data: the labels and images the window paints itself, in their stacking order,
// each with its look, where it lies, and which one a point falls on.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "layout/looks.h"
#include "rules/playfield.h"

namespace pirunamo::layout {

struct LabelLook {
  std::string_view family;  // empty: the front end's default face
  int pixels = 0;           // 0: follows the label's own font size
  bool bold = false;
  Rgb text;
  std::optional<Rgb> background;  // none: transparent
  std::string_view tip;           // images use only this
};

// Left, top, width and height, in twips.
struct TwipRect {
  double left = 0, top = 0, width = 0, height = 0;
  bool contains(double x, double y) const {
    return x >= left && x < left + width && y >= top && y < top + height;
  }
};

// One object of the drawn layer: an image or a label of the playfield, read where it lies.
struct DrawnObject {
  const Image* image = nullptr;
  const Label* label = nullptr;
  LabelLook look;

  bool visible() const { return image ? image->Visible : label->Visible; }
  TwipRect twips() const;
  // Where it is painted, in logical pixels: an image at its picture's own size.
  PixelRect pixels() const;
};

// The credit line Label1 with its design values; no rule touches it.
Label creditLine();

// Every drawn object, topmost first, pointing into the playfield and the credit line.
std::vector<DrawnObject> stackOf(const Playfield& field, const Label& credit);

// The topmost visible object whose rectangle holds the point (twips), or none.
const DrawnObject* objectAt(std::span<const DrawnObject> stack, double x, double y);

}  // namespace pirunamo::layout
