/*
 * Lists the images and labels the window draws itself, topmost first, and finds the one under a
 * point. The list order is the only record of what covers what: the search returns its first hit.
 * Entries point at the playfield's objects instead of copying them, so they follow later moves,
 * and both the playfield and the credit label must outlive the list.
 */
#include "layout/stacking.h"

namespace pirunamo::layout {

// One of image and label is set and the other null; the code tests image and otherwise reads
// label.
TwipRect DrawnObject::twips() const {
  if (image) return {image->Left, image->Top, image->Width(), image->Height()};
  return {label->Left, label->Top, label->Width(), label->Height()};
}

PixelRect DrawnObject::pixels() const {
  // The size comes from the picture, not from the image's width and height in twips, so the
  // painted area can differ from the one twips() gives for hit tests.
  if (image) {
    const Picture pic = image->picture();
    return {px(image->Left), px(image->Top), pic.widthPx(), pic.heightPx()};
  }
  return pxRect(label->Left, label->Top, label->Width(), label->Height());
}

Label creditLine() { return Label(120, 2400, 1695, 735, "ronvi", true); }

namespace {

// The 0 leaves the size to the label's own font. i must be 0 to 4, as it indexes kJellyLooks.
LabelLook jelly(int i) {
  return {kGothic, 0, false, kJellyLooks[i].colour, std::nullopt, kJellyLooks[i].tip};
}
// The hidden glyph captions, in the default face.
LabelLook holder() { return {{}, kDefaultFontPixels, false, kBlack, std::nullopt, {}}; }
LabelLook result(std::string_view family, int pixels, bool bold) {
  return {family, pixels, bold, kBlack, kResultGreen, {}};
}

}  // namespace

std::vector<DrawnObject> stackOf(const Playfield& f, const Label& credit) {
  // Moving a line below changes both what is drawn on top and what takes a press.
  std::vector<DrawnObject> stack;  // topmost first
  auto image = [&](const Image& im, std::string_view tip = {}) {
    LabelLook look;
    look.tip = tip;
    stack.push_back(DrawnObject{&im, nullptr, look});
  };
  auto label = [&](const Label& l, LabelLook look) { stack.push_back(DrawnObject{nullptr, &l, look}); };

  label(f.Label3[2], holder());
  image(f.imgyarillurro);
  image(f.imgDWLurro[3]);
  image(f.imgDWLurro[2]);
  image(f.imgUPLurro[3]);
  image(f.imgUPLurro[2]);
  image(f.imgDWLurro[1]);
  image(f.imgUPLurro[1]);
  image(f.Imglfuplurro[1]);
  image(f.Imgrguplurro[1]);
  image(f.Imglfdownlurro[1]);
  image(f.Imgrgdownlurro[1]);
  image(f.imgLFLurro[1]);
  image(f.imgRGLurro[1]);
  label(f.Label3[1], holder());
  label(f.Label3[0], holder());
  // Runs backwards so that Label2[4] lies above Label2[0].
  for (int i = 4; i >= 0; --i) label(f.Label2[i], jelly(i));
  label(credit, {kTimes, 48, false, kCreditRed, std::nullopt, kCreditTip});
  image(f.Imglfuplurro[0]);
  image(f.Imgrguplurro[0]);
  image(f.Imgrgdownlurro[0]);
  image(f.Imglfdownlurro[0]);
  label(f.lblLabel1, result(kGothic, 16, true));
  label(f.lblTime, result({}, kDefaultFontPixels, false));
  label(f.lblLabel2, result({}, kDefaultFontPixels, false));
  image(f.imgDWLurro[0]);
  image(f.imgUPLurro[0]);
  image(f.imgLFLurro[0]);
  image(f.imgRGLurro[0]);
  // Last in the list, so any other visible object at the same point is found before it.
  image(f.imgLurro, kMermaidTip);
  return stack;
}

// Hidden objects are passed over, letting a point through to what lies beneath. The result points
// into the caller's stack and is null when nothing holds the point.
const DrawnObject* objectAt(std::span<const DrawnObject> stack, double x, double y) {
  for (const DrawnObject& o : stack)
    if (o.visible() && o.twips().contains(x, y)) return &o;
  return nullptr;
}

}  // namespace pirunamo::layout
