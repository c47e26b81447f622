// The playfield model: every object of the window (frmField) the rules touch, with its design
// values, and the six window-level variables. The object names are the ones pirunamo-sim's `set`
// command and its JSON dump use, so they stay as they are; each is explained where it is declared.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "rules/clock_time.h"
#include "rules/numbers.h"
#include "rules/picture.h"

namespace pirunamo {

// The swim directions, laid out like a numeric keypad; 5 is never held.
namespace Direction {
constexpr int16_t DownLeft = 1, Down = 2, DownRight = 3, Left = 4, Right = 6, UpLeft = 7, Up = 8, UpRight = 9;
}

// The three jellyfish glyphs: user-defined characters U+E009, U+E00A, U+E00B.
namespace Glyph {
constexpr std::string_view Swim1 = "\xEE\x80\x89";
constexpr std::string_view Swim2 = "\xEE\x80\x8A";
constexpr std::string_view Struck = "\xEE\x80\x8B";
}  // namespace Glyph

// An image takes the size of its picture and never stretches.
class Image {
 public:
  Image() = default;
  Image(double left, double top, Picture picture, bool visible);

  Single Left, Top;
  bool Visible = false;

  Picture picture() const { return picture_; }
  // Width and Height follow in the same operation; Left and Top stay.
  void setPicture(Picture p);
  Single Width() const { return width_; }
  Single Height() const { return height_; }
  void Move(double left, double top) {
    Left = left;
    Top = top;
  }

 private:
  Picture picture_;
  Single width_, height_;
};

struct PictureBox {
  Single Left, Top, Width, Height;
  bool Visible = true;
  bool Enabled = true;
  void Move(double left, double top) {
    Left = left;
    Top = top;
  }
};

class Label {
 public:
  Label() = default;
  Label(double left, double top, double width, double height, std::string_view caption, bool visible);

  Single Left, Top;
  bool Visible = false;
  bool AutoSize = false;  // a jellyfish takes the size of its one glyph
  std::string Caption;
  Font font;

  Points FontSize() const { return font.Size(); }
  void setFontSize(Points p) { font.setSize(p); }
  // A jellyfish is a square of font size x 20 twips; other labels keep their design size.
  Single Width() const { return AutoSize ? Single(FontSize().value() * 20) : width_; }
  Single Height() const { return AutoSize ? Single(FontSize().value() * 20) : height_; }

 private:
  Single width_, height_;
};

struct CommandButton {
  Single Left, Top, Width, Height;
  bool Visible = true;
  std::string Caption;
};

struct TextBox {
  Single Left, Top, Width, Height;
  bool Visible = true;
  bool MultiLine = true;
  std::string Text;
};

struct Timer {
  int Interval = 0;
  bool Enabled = false;
};

struct Playfield {
  Playfield();  // every object with its design values, the six variables zero

  // The client area, in twips; fixed for the life of the window.
  static constexpr double ScaleWidth = 5700;
  static constexpr double ScaleHeight = 4845;

  Image imgLurro;       // the mermaid: she shows one picture at a time, copied from the holders below
  Image imgyarillurro;  // hidden holder of her armed picture, holding the spear
  // Hidden holders of her swim frames, one array a direction: RG right, LF left, UP up, DW down,
  // then the diagonals right-up, left-up, right-down, left-down.
  std::array<Image, 2> imgRGLurro, imgLFLurro;
  std::array<Image, 4> imgUPLurro, imgDWLurro;
  std::array<Image, 2> Imgrguplurro, Imglfuplurro, Imgrgdownlurro, Imglfdownlurro;

  std::array<PictureBox, 5> Picture1;  // element 0 is the spear; the rules never touch its hidden copies
  std::array<Label, 5> Label2;         // the five jellyfish, each drawn as one glyph of its font size
  std::array<Label, 3> Label3;         // hidden glyph captions the jellyfish copy: swim 1, swim 2, struck
  Label lblLabel1;                     // the result: lost or won
  Label lblLabel2;                     // "かかった時間は、", the words before the time taken
  Label lblTime;                       // the time the game took
  CommandButton cmdRetry, cmdQuit;     // "もう一度" and "終わる", shown when a game ends
  TextBox Text1;                       // the scrolling banner along the bottom
  Timer timMove;                       // the 30 ms swim tick
  Timer Timer1;                        // the 50 ms swarm tick

  // Window-level variables.
  int16_t direction = 0;             // where she swims: a keypad digit (Direction), never 5 once drawn
  std::array<int16_t, 5> struck{};   // 1 for each jellyfish the spear has struck this game
  OleDate starttime, endtime;        // when the game started and ended, by the clock seam
  int32_t hscroll = 0, vscroll = 0;  // the banner's step a swarm tick, in characters and lines

  // Set when cmdQuit_Click asks the window to unload.
  bool unloadRequested = false;
};

// Every image of the playfield with its name ("imgLurro", "imgUPLurro(2)", ...).
void forEachImage(Playfield& f, const std::function<void(std::string_view, Image&)>& fn);
Image* imageNamed(Playfield& f, std::string_view name);

// The banner's design text: eleven lines, each ending in CR LF.
std::string bannerText();

}  // namespace pirunamo
