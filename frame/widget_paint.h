// Painting the baked widgets into RGBA pixels: the frame paints from the compiled sheets, and
// pirunamo-bake from the ones it has just drawn, to check them against Qt's own drawing.
#pragma once

#include <cstdint>
#include <span>

#include "frame/widget_sheet.h"

namespace pirunamo::frame {

// R G B A pixels, rows top to bottom.
struct Canvas {
  std::span<uint8_t> rgba;
  int width = 0, height = 0;
};

// A picture at (x, y), only inside clip (canvas coordinates).
void paintSheet(Canvas canvas, const WidgetSheets& sheets, const Sheet& sheet, int x, int y, Box clip);
// A button by its state (WidgetSheets::retry or quit) at (x, y).
void paintButton(Canvas canvas, const WidgetSheets& sheets, const Sheet (&states)[4], int x, int y, bool down,
                 bool focused);
// The banner at (x, y), scrolled across pixels sideways and down lines, both within their range.
void paintBanner(Canvas canvas, const WidgetSheets& sheets, int x, int y, int across, int down);
// Which class a box's position along one axis falls in, for the outline's masks: one for each
// position within reach of either end, and one for every position between; -1 when no part of the
// box is inside.
int outlineClass(int at, int size, int extent, int reach);
inline int outlineClasses(int size, int reach) { return 2 * (size + reach) + 1; }
// The drag outline of a box at (x, y); nothing for a box of a size the sheets have no outline for.
void invertOutline(Canvas canvas, const WidgetSheets& sheets, int x, int y, int width, int height);

}  // namespace pirunamo::frame
