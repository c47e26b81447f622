// What pirunamo-bake drew of the window's widgets in each state, for the frame to paint: every
// picture is a list of strips (rows, or columns for a sideways scroll bar) of R G B bytes, each
// strip stored once however many pictures share it.
#pragma once

#include <cstdint>
#include <span>

namespace pirunamo::frame {

struct Sheet {
  int16_t width = 0, height = 0;
  bool columns = false;  // stored column by column
  uint32_t strips = 0;   // its first strip in WidgetSheets::strips
};

// A rectangle inside a widget, in pixels from its corner.
struct Box {
  int16_t x = 0, y = 0, width = 0, height = 0;
};

struct WidgetSheets {
  std::span<const uint8_t> pixels;   // R G B of every strip
  std::span<const uint32_t> strips;  // where each strip starts in pixels, in bytes

  // The buttons, by held down * 2 + focused.
  Sheet retry[4];
  Sheet quit[4];

  // The banner scrolled to its start, with its view and scroll bars left black.
  Sheet bannerFrame;
  Box view;                          // where the text shows
  Sheet page;                        // every line of the text, stored row by row
  uint8_t pageBase[3] = {};          // the view's colour beyond the page
  int16_t pageLeft = 0;              // the page's left edge in the view, scrolled to the start
  std::span<const int16_t> pageTop;  // its top edge in the view, by lines scrolled down
  int16_t charWidth = 0;             // pixels a character's scroll moves the view sideways
  int16_t acrossMax = 0;             // the most pixels the view scrolls sideways
  int16_t downMax = 0;               // the most lines it scrolls down
  Box acrossBar, downBar;
  std::span<const int16_t> acrossValues;  // every sideways scroll a view can reach, rising
  std::span<const Sheet> acrossSheets;    // the sideways bar at each of them
  std::span<const Sheet> downSheets;      // the bar at each number of lines down

  // The drag outline of a box this size. Its dots are laid afresh where it nears the window's edges,
  // so what it inverts depends on where it lies: each axis sorts positions into classes
  // (outlineClass), and each pair of classes names a mask of the box's pixels, a bit each, rows first.
  int16_t outlineWidth = 0, outlineHeight = 0;
  int16_t outlineReach = 0;                // how far inside an edge the dots still change
  std::span<const uint16_t> outlineMasks;  // by row class * column classes + column class
  std::span<const uint8_t> outlineBits;    // the masks, (width * height + 7) / 8 bytes each
};

// The sheets pirunamo-bake wrote (frame/sheets/), unpacked the first time they are asked for.
const WidgetSheets& widgetSheets();

}  // namespace pirunamo::frame
