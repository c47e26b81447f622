/*
 * Sets up the window's objects with their design places and sizes, and reaches the images by name.
 * An image's size comes from its picture: each frame holder builds its frame's name, looks the
 * picture up and takes its size in twips. The mermaid changes looks by taking a holder's picture,
 * so the holders must keep theirs; the walk over the names depends on that too.
 */
#include "rules/playfield.h"

namespace pirunamo {

Image::Image(double left, double top, Picture picture, bool visible)
    : Left(left), Top(top), Visible(visible) {
  setPicture(picture);
}

void Image::setPicture(Picture p) {
  picture_ = p;
  // Both sizes must change with the picture, since the edge turns read them: 64 x 32 pixels give
  // 960 x 480 twips, and a null picture gives 0 x 0.
  width_ = p.widthPx() * kTwipsPerPixel;
  height_ = p.heightPx() * kTwipsPerPixel;
}

Label::Label(double left, double top, double width, double height, std::string_view caption, bool visible)
    : Left(left), Top(top), Visible(visible), Caption(caption), width_(width), height_(height) {}

namespace {

// A hidden frame holder; where it lies is never read.
template <size_t N>
std::array<Image, N> frames(std::string_view array) {
  std::array<Image, N> out;
  for (size_t k = 0; k < N; ++k) {
    // The built name must equal a table entry exactly, as imgUPLurro(3) does; a miss gives a null
    // picture without any error.
    const std::string name = std::string(array) + "(" + std::to_string(k) + ")";
    out[k] = Image(0, 0, pictureOf(name), false);
  }
  return out;
}

// The zero width and height are not read while AutoSize is set. The font size snaps to whole
// pixels: 27.75 pt is 37 pixels, and the label measures 555 twips each way.
Label jellyfish(double left, double top, double points) {
  Label l(left, top, 0, 0, Glyph::Swim1, false);
  l.AutoSize = true;
  l.setFontSize(*Points::fromDouble(points));  // a design size is always in range
  return l;
}

}  // namespace

// timMove starts enabled, but Timer1 waits for Form_Load, which also hides lblTime and shows the
// jellyfish.
Playfield::Playfield()
    : imgLurro(240, 0, pictureOf("imgLFLurro(0)"), true),
      imgyarillurro(360, 840, pictureOf("imgyarillurro"), false),
      imgRGLurro(frames<2>("imgRGLurro")),
      imgLFLurro(frames<2>("imgLFLurro")),
      imgUPLurro(frames<4>("imgUPLurro")),
      imgDWLurro(frames<4>("imgDWLurro")),
      Imgrguplurro(frames<2>("Imgrguplurro")),
      Imglfuplurro(frames<2>("Imglfuplurro")),
      Imgrgdownlurro(frames<2>("Imgrgdownlurro")),
      Imglfdownlurro(frames<2>("Imglfdownlurro")),
      Label2{jellyfish(3840, 3120, 8.25), jellyfish(3240, 3120, 18), jellyfish(2520, 3120, 27.75),
             jellyfish(240, 3000, 48), jellyfish(1440, 3120, 36)},
      Label3{Label(5400, 120, 255, 255, Glyph::Swim1, false), Label(5400, 600, 255, 255, Glyph::Swim2, false),
             Label(5400, 960, 255, 255, Glyph::Struck, false)},
      lblLabel1(1440, 2520, 2535, 255, "人魚は食われました。", false),
      lblLabel2(1200, 2880, 1455, 255, "かかった時間は、", false),
      lblTime(2640, 2880, 1455, 255, "", true),
      cmdRetry{2760, 3120, 1815, 1695, true, "もう一度"},
      cmdQuit{4680, 4080, 975, 735, true, "終わる"},
      Text1{0, 3840, 5775, 975, true, true, bannerText()},
      timMove{30, true},
      Timer1{50, false} {
  // The spear and its spare copies: the level ones 54 x 7 pixels, the turned ones 7 x 54.
  for (size_t k = 0; k < Picture1.size(); ++k) {
    const bool level = k <= 2;
    Picture1[k] = PictureBox{4320, 3600, level ? 810 : 105, level ? 105 : 810, k == 0, true};
  }
}

void forEachImage(Playfield& f, const std::function<void(std::string_view, Image&)>& fn) {
  // She needs a literal name, because her picture's source names the frame she is showing.
  fn("imgLurro", f.imgLurro);
  fn("imgyarillurro", f.imgyarillurro);
  auto each = [&](auto& arr) {
    for (Image& im : arr)
      fn(im.picture().source(), im);  // a frame holder's picture is its own, never changed
  };
  each(f.imgRGLurro);
  each(f.imgLFLurro);
  each(f.imgUPLurro);
  each(f.imgDWLurro);
  each(f.Imgrguplurro);
  each(f.Imglfuplurro);
  each(f.Imgrgdownlurro);
  each(f.Imglfdownlurro);
}

// Gives a pointer into f, valid only while f lives, or null when no name matches.
Image* imageNamed(Playfield& f, std::string_view name) {
  Image* found = nullptr;
  forEachImage(f, [&](std::string_view n, Image& im) {
    if (n == name) found = &im;
  });
  return found;
}

std::string bannerText() {
  static constexpr std::string_view kLines[] = {
      "ronvi falbu abcdefghijklmnopqrstuvwxyz 自動スクロールするテキスト・ボックス   tekorin 1234567890",
      "test",
      "t",
      "       e",
      "              k",
      "                     o",
      "                              r",
      "                                     i",
      "                                            n",
      "   株式会社",
      "11111111111111111111111111111111111111",
  };
  std::string text;
  for (std::string_view line : kLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace pirunamo
