// The widgets' sheets, drawn by the real window's widgets in each state they show, and each state
// painted back from them as the frame paints it and compared with Qt's drawing, pixel for pixel.
#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bake.h"
#include "frame/sheet_packing.h"
#include "frame/widget_paint.h"
#include "rules/system_seams.h"
#include "session/session.h"
#include "window/banner.h"
#include "window/field_window.h"
#include "window/picture_widget.h"

namespace pirunamo::bake {
namespace {

using frame::Box;
using frame::Sheet;

// The sheets as they are drawn: strips kept once each, pictures naming them.
struct Drawn {
  // Three bytes a pixel, red, green, blue, for each distinct strip laid end to end.
  std::vector<uint8_t> pixels;
  // For each strip of each sheet in turn, the byte offset in pixels where its colours start.
  // Strips that look alike repeat the same offset.
  std::vector<uint32_t> strips;
  // A strip's colour bytes to its offset in pixels. Strips of different lengths are different
  // keys, so rows and columns of all sheets can share this one map.
  std::map<std::string, uint32_t> known;

  // Cuts the picture into columns or rows and records each as an offset. A picture 3 wide and 2
  // high cut in rows has two strips of 9 bytes; if both rows are alike and new, pixels grows by 9
  // and strips gets the same offset twice.
  Sheet add(const QImage& shot, bool columns) {
    const QImage im = shot.convertToFormat(QImage::Format_RGB32);
    // The sheet's last field is the index in strips of its first strip, so it has to be read
    // before the loop appends any. The rest follow it without a gap, one for each column or row.
    Sheet s{static_cast<int16_t>(im.width()), static_cast<int16_t>(im.height()), columns,
            static_cast<uint32_t>(strips.size())};
    const int count = columns ? im.width() : im.height(), length = columns ? im.height() : im.width();
    for (int k = 0; k < count; ++k) {
      std::string strip;
      for (int j = 0; j < length; ++j) {
        const QRgb c = columns ? im.pixel(k, j) : im.pixel(j, k);
        strip += static_cast<char>(qRed(c));
        strip += static_cast<char>(qGreen(c));
        strip += static_cast<char>(qBlue(c));
      }
      // The offset offered is the size of pixels before the insertion below, which is where a new
      // strip will begin. For a known strip the offer is ignored and the old offset stands.
      auto [at, fresh] = known.try_emplace(strip, static_cast<uint32_t>(pixels.size()));
      if (fresh) pixels.insert(pixels.end(), strip.begin(), strip.end());
      strips.push_back(at->second);
    }
    return s;
  }
};

Box boxOf(const QRect& r) {
  return {static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()), static_cast<int16_t>(r.width()),
          static_cast<int16_t>(r.height())};
}

QImage rgb(const QImage& im) { return im.convertToFormat(QImage::Format_RGB32); }

// An RGBA canvas holding a Qt picture, to paint on the way the frame does.
struct Board {
  // Four bytes a pixel, row by row from the top, with alpha at 255. Painting goes through
  // canvas(), and difference() then reads the result from here.
  std::vector<uint8_t> rgba;
  int width, height;
  explicit Board(const QImage& shot) : width(shot.width()), height(shot.height()) {
    const QImage im = rgb(shot);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const QRgb c = im.pixel(x, y);
        rgba.insert(rgba.end(), {static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)),
                                 static_cast<uint8_t>(qBlue(c)), 255});
      }
  }
  frame::Canvas canvas() { return {rgba, width, height}; }
};

// Where the board differs from Qt's picture, as a line for the bake's failure; empty when it does not.
std::string difference(Board& board, const QImage& qt, const std::string& what) {
  const QImage im = rgb(qt);
  for (int y = 0; y < board.height; ++y)
    for (int x = 0; x < board.width; ++x) {
      // Four bytes a pixel: on a board 100 wide, pixel (5, 2) starts at byte (2 * 100 + 5) * 4 =
      // 820.
      const uint8_t* p = &board.rgba[(static_cast<size_t>(y) * board.width + x) * 4];
      const QRgb c = im.pixel(x, y);
      if (p[0] != qRed(c) || p[1] != qGreen(c) || p[2] != qBlue(c)) {
        char line[200];
        std::snprintf(line, sizeof line, "%s: pixel (%d, %d) is %d,%d,%d where Qt draws %d,%d,%d",
                      what.c_str(), x, y, p[0], p[1], p[2], qRed(c), qGreen(c), qBlue(c));
        return line;
      }
    }
  return {};
}

template <class T>
void writeList(std::ostream& out, const char* type, const char* name, const std::vector<T>& v) {
  out << "const " << type << ' ' << name << "[] = {";
  // The unary plus turns a uint8_t into an int, which the stream prints as a number; without it
  // the byte would come out as a character. A new line starts before every 24th value, beginning
  // with the first.
  for (size_t k = 0; k < v.size(); ++k) out << (k % 24 ? "" : "\n") << +v[k] << ',';
  out << "};\n";
}

std::string sheetText(const Sheet& s) {
  return "{" + std::to_string(s.width) + ", " + std::to_string(s.height) + ", " +
         (s.columns ? "true" : "false") + ", " + std::to_string(s.strips) + "}";
}

std::string boxText(const Box& b) {
  return "{" + std::to_string(b.x) + ", " + std::to_string(b.y) + ", " + std::to_string(b.width) + ", " +
         std::to_string(b.height) + "}";
}

void writeSheets(std::ostream& out, const std::vector<Sheet>& v, const char* name) {
  out << "const Sheet " << name << "[] = {";
  for (const Sheet& s : v) out << "\n    " << sheetText(s) << ',';
  out << "};\n";
}

// A clock that stands still and cues that play nothing: the window shows the same game every bake.
class StillClock final : public Clock {
 public:
  // The half is noon, since the fraction of an OLE date is the part of the day gone by.
  OleDate now() override { return OleDate{45000.5}; }
};
class QuietCues final : public SoundCues {
 public:
  void play(std::string_view) override {}
};

// Runs the event loop until done() holds, for at most five seconds; whether it came to hold.
bool waitFor(const std::function<bool()>& done) {
  const QDeadlineTimer deadline(5000);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // processEvents() leaves deferred deletions alone when no event loop is running, so they are
    // sent here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(10);
  }
  return true;
}

// The game's window, shown, with its timers stopped, so that nothing in it moves but what the bake moves.
struct ShownWindow {
  // The order of these members matters: the session is built on the clock and the random source,
  // and the window on the session and the cues. Each must come after what it is given, and is
  // destroyed before it.
  StillClock clock;
  SystemRandom random{7};
  QuietCues sounds;
  Session session{Session::Play{clock, random}};
  window::FieldWindow w{session, sounds};

  ShownWindow() {
    w.show();
    if (!waitFor([&] { return w.windowHandle() && w.windowHandle()->isExposed(); }))
      qFatal("pirunamo-bake: the window was never shown");
    // The timers are stopped after the window is exposed and before anything is drawn from it, so
    // two grabs of the same state can be compared.
    w.field().timMove.Enabled = false;
    w.field().Timer1.Enabled = false;
    w.refresh();
  }
  // Finds a button anywhere below the window by its exact caption. There is no null result to
  // handle, because qFatal() ends the program when none matches.
  QPushButton* button(const std::string& caption) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
      if (b->text() == QString::fromStdString(caption)) return b;
    qFatal("pirunamo-bake: the window has no button captioned %s", caption.c_str());
  }
};

struct Baker {
  // Must stay ahead of w, which is a reference into it.
  ShownWindow shown;
  window::FieldWindow& w = shown.w;
  Drawn drawn;
  // Holds the single values and single sheets directly. The lists grow in the vectors below and
  // are joined to it in view().
  frame::WidgetSheets sheets;
  // One sheet of a scroll bar for each position: across goes in step with acrossValues, and down
  // is indexed by the line scrolled to, as pageTop is.
  std::vector<Sheet> across, down;
  std::vector<int16_t> acrossValues, pageTop;
  // For each pair of row class and column class, row by row, the number of the outline mask to use
  // there.
  std::vector<uint16_t> masks;
  // The distinct outline masks end to end, all of one length, so mask n starts at n times that
  // length.
  std::vector<uint8_t> outlineBitsAll;
  // The first thing that went wrong, or empty while all is well. bakeWidgets() gives out no text
  // unless it is still empty at the end.
  std::string failure;

  // Runs the events twice, so that those posted while handling the first round get their turn
  // before a grab. Unlike waitFor(), it waits for no condition.
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
  }
  // Keeps the first reason and drops later ones. An empty reason changes nothing, which is why the
  // result of difference() can be passed in unchecked. It does not stop the caller.
  void fail(const std::string& why) {
    if (failure.empty()) failure = why;
  }

  // Shows the two buttons in place of the text, draws each in four states and checks each drawing
  // at once, then puts the visibility back as bakeWidgets() had it.
  void bakeButtons() {
    w.field().Text1.Visible = false;
    w.field().cmdRetry.Visible = w.field().cmdQuit.Visible = true;
    w.refresh();
    // A widget has the focus only while its window is active, so without this hasFocus() below
    // would stay false and the focused states could not be drawn.
    QApplication::setActiveWindow(&w);
    w.activateWindow();
    if (!waitFor([&] { return w.windowHandle()->isActive(); }))
      fail("the window never became active, so no button could take the focus");
    w.setFocus();
    settle();
    for (auto [states, name] : {std::pair{&sheets.retry, w.field().cmdRetry.Caption},
                                std::pair{&sheets.quit, w.field().cmdQuit.Caption}}) {
      QPushButton* b = shown.button(name);
      for (int k = 0; k < 4; ++k) {
        // The state's index is 2 for held down plus 1 for focused: 0 is up, 1 up with focus, 2
        // down, 3 down with focus. The sheets are stored in this order.
        const bool down = k >= 2, focused = k % 2;
        b->setDown(down);
        if (focused)
          b->setFocus(Qt::OtherFocusReason);
        else
          w.setFocus(Qt::OtherFocusReason);
        settle();
        // Catches a focus change that did not happen, which would otherwise store the wrong look
        // under this state.
        if (b->hasFocus() != focused) fail("the " + name + " button would not take or give up the focus");
        const QImage shot = b->grab().toImage();
        (*states)[k] = drawn.add(shot, false);
        checkButton(*states, shot, down, focused, name);
      }
      b->setDown(false);
    }
    w.setFocus();
    w.field().cmdRetry.Visible = w.field().cmdQuit.Visible = false;
    w.field().Text1.Visible = true;
    w.refresh();
    settle();
  }

  // Paints one state from the sheets and compares it with the grab it was made from. It is called
  // while the later entries of states are still unfilled, so it can test the state just added and
  // no later one.
  void checkButton(const Sheet (&states)[4], const QImage& shot, bool down, bool focused,
                   const std::string& name) {
    // The image given to the board has no contents set, so the match depends on paintButton()
    // covering the whole button.
    Board board(QImage(shot.size(), QImage::Format_RGB32));
    frame::paintButton(board.canvas(), view(), states, 0, 0, down, focused);
    fail(difference(board, shot,
                    "the " + name + " button" + (down ? " held down" : "") + (focused ? " focused" : "")));
  }

  // Measures the banner, draws its frame, its page and its scroll bars at each position, and
  // leaves both bars at 0. The values stored here are what checkBanner() paints from.
  void bakeBanner() {
    window::Banner& b = w.banner();
    QScrollBar* h = b.horizontalScrollBar();
    QScrollBar* v = b.verticalScrollBar();
    settle();
    b.page();
    // The step between sideways positions in the loops below, which need it to be above zero to
    // end.
    const int cw = b.fontMetrics().averageCharWidth();
    sheets.charWidth = static_cast<int16_t>(cw);
    sheets.acrossMax = static_cast<int16_t>(h->maximum());
    sheets.downMax = static_cast<int16_t>(v->maximum());
    if (h->minimum() != 0 || v->minimum() != 0) fail("the banner's scroll bars do not start at 0");
    const QRect viewRect = b.viewport()->geometry();
    sheets.view = boxOf(viewRect);
    // A scroll area keeps its bars inside container widgets, so a bar's own geometry is not in the
    // banner's coordinates and has to be mapped. The viewport is a direct child, and its geometry
    // serves as it is.
    const auto inBanner = [&](QWidget* c) { return QRect(c->mapTo(&b, QPoint(0, 0)), c->size()); };
    sheets.acrossBar = boxOf(inBanner(h));
    sheets.downBar = boxOf(inBanner(v));
    sheets.page = drawn.add(b.page().toImage(), false);
    // The colour comes from the palette's Disabled group, whatever state the banner is in.
    const QColor base = b.palette().color(QPalette::Disabled, QPalette::Base);
    sheets.pageBase[0] = static_cast<uint8_t>(base.red());
    sheets.pageBase[1] = static_cast<uint8_t>(base.green());
    sheets.pageBase[2] = static_cast<uint8_t>(base.blue());

    h->setValue(0);
    v->setValue(0);
    settle();
    QImage framed = rgb(b.grab().toImage());
    // Blacks out the view and both bars, which have sheets of their own, so that no scroll
    // position is baked into the frame. The rows left alike by this share strips.
    for (const QRect& r : {viewRect, inBanner(h), inBanner(v)})
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) framed.setPixel(x, y, qRgb(0, 0, 0));
    sheets.bannerFrame = drawn.add(framed, false);
    // Read while the sideways bar is at 0; the loop below measures each shift of the page from it.
    sheets.pageLeft = static_cast<int16_t>(b.pageCorner().x());

    // Every value a scroll reaches: whole characters from the start, and back from the end.
    std::vector<int> values;
    // With a maximum of 50 and characters 8 wide, this gives 0, 8, up to 48, and the next loop 50,
    // 42, down to 2. The maximum itself comes from the second loop.
    for (int x = 0; x < h->maximum(); x += cw) values.push_back(x);
    for (int x = h->maximum(); x >= 0; x -= cw) values.push_back(x);
    std::sort(values.begin(), values.end());
    // When the maximum is a multiple of the character width, both loops give the same values.
    // unique() drops only neighbours, so it relies on the sort above.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    for (int x : values) {
      h->setValue(x);
      settle();
      // The frame keeps a single left edge for the page, so this relation must hold at every
      // value: scrolled by x, the page's corner lies x pixels further left.
      if (b.pageCorner().x() != sheets.pageLeft - x)
        fail("the banner's page does not move with its sideways scroll");
      acrossValues.push_back(static_cast<int16_t>(x));
      // Cut in columns, since a handle moving sideways shifts whole columns that may already be
      // stored, while it would change the rows it crosses. The downward bar is cut in rows for the
      // same reason.
      across.push_back(drawn.add(h->grab().toImage(), true));
    }
    h->setValue(0);
    for (int k = 0; k <= v->maximum(); ++k) {
      v->setValue(k);
      settle();
      // The page's top is recorded for each line instead of being worked out from a fixed step, as
      // the left edge is.
      pageTop.push_back(static_cast<int16_t>(b.pageCorner().y()));
      down.push_back(drawn.add(v->grab().toImage(), false));
    }
    v->setValue(0);
    settle();
  }

  // Every sideways value at every line down.
  void checkBanner() {
    window::Banner& b = w.banner();
    QScrollBar* h = b.horizontalScrollBar();
    QScrollBar* v = b.verticalScrollBar();
    for (int k = 0; k <= v->maximum(); ++k)
      for (int16_t x : acrossValues) {
        h->setValue(x);
        v->setValue(k);
        settle();
        const QImage shot = b.grab().toImage();
        Board board(QImage(shot.size(), QImage::Format_RGB32));
        frame::paintBanner(board.canvas(), view(), 0, 0, x, k);
        fail(difference(board, shot,
                        "the banner scrolled " + std::to_string(x) + " pixels across, " + std::to_string(k) +
                            " lines down"));
      }
    h->setValue(0);
    v->setValue(0);
    settle();
  }

  // The first drag outline found below the window, or null when there is none.
  window::DragOutline* outline() {
    for (QWidget* c : w.findChildren<QWidget*>())
      if (auto* o = dynamic_cast<window::DragOutline*>(c)) return o;
    return nullptr;
  }

  // What the outline inverts with its box at `at`: black turned white on a black board the window's size.
  QImage outlineOn(window::DragOutline& o, const QRect& at) {
    QImage board(w.size(), QImage::Format_RGB32);
    board.fill(Qt::black);
    o.showAt(at);
    o.render(&board);
    return board;
  }

  // The outline's bits for a box at `at`, checking that it inverts nothing outside the box.
  std::vector<uint8_t> outlineBits(window::DragOutline& o, const QRect& at) {
    const QImage board = outlineOn(o, at);
    // One bit a pixel, rounded up to whole bytes: a box of 10 by 3 has 30 bits and takes 4 bytes.
    // Bits for pixels beyond the window stay 0.
    std::vector<uint8_t> bits((at.width() * at.height() + 7) / 8);
    // Looks up to 4 pixels outside the box, clipped to the window. checkOutline() compares the
    // whole board.
    const QRect near = at.adjusted(-4, -4, 4, 4) & board.rect();
    for (int y = near.top(); y <= near.bottom(); ++y)
      for (int x = near.left(); x <= near.right(); ++x) {
        // Drops the alpha byte, which pixel() gives as 255 for this format, so that black compares
        // equal to 0.
        const QRgb c = board.pixel(x, y) & 0xFFFFFF;
        if (c == 0) continue;
        if (c != 0xFFFFFF || !at.contains(x, y)) {
          fail("the drag outline does more than invert the pixels of its box");
          continue;
        }
        // Bits run row by row, lowest bit of each byte first. In a box 10 wide, the pixel at
        // column 3 of row 2 is bit 23, the top bit of byte 2.
        const int bit = (y - at.y()) * at.width() + (x - at.x());
        bits[bit / 8] |= static_cast<uint8_t>(1 << (bit % 8));
      }
    return bits;
  }

  // A position in each class of each axis, within reach of the edges and between them.
  static int classMember(int cls, int size, int extent, int reach) {
    const int near = size + reach;
    if (cls < near) return cls - size + 1;
    if (cls == near) return extent / 2;
    return cls - near - 1 + extent - near;
  }

  // Draws the outline once for each pair of position classes and keeps each distinct mask once.
  // Near an edge every position has its own class, while all those between share one, which holds
  // only if the outline looks the same there; checkOutline() tests that.
  void bakeOutline() {
    window::PictureWidget* spear = nullptr;
    // There is no break, so the last visible PictureWidget found is the one taken. Its size
    // becomes the size of the outline's box.
    for (QWidget* c : w.findChildren<QWidget*>())
      if (auto* p = dynamic_cast<window::PictureWidget*>(c); p && p->isVisible()) spear = p;
    window::DragOutline* o = outline();
    if (!spear || !o) return fail("the window has no spear or no drag outline");
    const QSize box = spear->size();
    const int reach = 16;
    sheets.outlineWidth = static_cast<int16_t>(box.width());
    sheets.outlineHeight = static_cast<int16_t>(box.height());
    sheets.outlineReach = static_cast<int16_t>(reach);
    std::map<std::vector<uint8_t>, uint16_t> known;
    const int columns = frame::outlineClasses(box.width(), reach),
              rows = frame::outlineClasses(box.height(), reach);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column) {
        const QPoint at(classMember(column, box.width(), w.width(), reach),
                        classMember(row, box.height(), w.height(), reach));
        const std::vector<uint8_t> bits = outlineBits(*o, QRect(at, box));
        // Masks are numbered in the order they first turn up, the number being the map's size
        // before the insertion. The bytes are appended in the same order, which keeps number and
        // place in outlineBitsAll in step.
        auto [found, fresh] = known.try_emplace(bits, static_cast<uint16_t>(known.size()));
        if (fresh) outlineBitsAll.insert(outlineBitsAll.end(), bits.begin(), bits.end());
        masks.push_back(found->second);
      }
    o->clear();
  }

  // Every position along a row and a column through the middle, against Qt's drawing on a black
  // board; and a few in the real window, over its widgets and across its edges.
  void checkOutline() {
    window::DragOutline* o = outline();
    const QSize box(sheets.outlineWidth, sheets.outlineHeight);
    std::vector<QPoint> places;
    // Runs from wholly outside on one side to wholly outside on the other. The other coordinate is
    // held at a third of the window, not at the half that classMember() uses, so the check also
    // covers places that were not drawn for the bake.
    for (int x = -box.width() - 1; x <= w.width(); ++x) places.emplace_back(x, w.height() / 3);
    for (int y = -box.height() - 1; y <= w.height(); ++y) places.emplace_back(w.width() / 3, y);
    for (QPoint at : places) {
      const QImage qt = outlineOn(*o, QRect(at, box));
      QImage black(w.size(), QImage::Format_RGB32);
      black.fill(Qt::black);
      Board board(black);
      frame::invertOutline(board.canvas(), view(), at.x(), at.y(), box.width(), box.height());
      fail(difference(
          board, qt, "the drag outline at (" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + ")"));
    }
    o->clear();
    for (QPoint to :
         {QPoint(288, 240), QPoint(150, 250), QPoint(-20, 300), QPoint(350, -3), QPoint(340, 320)}) {
      const QRect at(to, box);
      // Lets the window repaint without the outline of the round before, so that the grab below is
      // clean of it.
      settle();
      const QImage before = w.grab().toImage();
      o->showAt(at);
      settle();
      const QImage after = w.grab().toImage();
      o->clear();
      // Starts from the window without the outline, so the inversion is tested on real colours and
      // not just on black.
      Board board(before);
      frame::invertOutline(board.canvas(), view(), at.x(), at.y(), at.width(), at.height());
      fail(difference(board, after,
                      "the drag outline in the window at (" + std::to_string(at.x()) + ", " +
                          std::to_string(at.y()) + ")"));
    }
    settle();
  }

  // The sheets as the frame will read them.
  frame::WidgetSheets view() {
    frame::WidgetSheets s = sheets;
    s.pixels = drawn.pixels;
    s.strips = drawn.strips;
    s.pageTop = pageTop;
    s.acrossValues = acrossValues;
    s.acrossSheets = across;
    s.downSheets = down;
    s.outlineMasks = masks;
    s.outlineBits = outlineBitsAll;
    return s;
  }

  // A table packed as the sheets hold it, or nothing, with the bake failed, when it does not unpack to
  // itself.
  template <class Packed, class Unpack, class Table>
  Packed checked(Packed packed, Unpack unpack, const Table& table, const char* what) {
    if (unpack(packed) != table) fail(std::string("the ") + what + " do not unpack to themselves");
    return packed;
  }

  void write(std::ostream& out) {
    namespace packing = frame::packing;
    // The length of one mask, by the same rounding as in outlineBits(); the two must agree for the
    // masks to be told apart.
    const std::size_t maskBytes =
        (static_cast<std::size_t>(sheets.outlineWidth) * sheets.outlineHeight + 7) / 8;
    const packing::Pixels pixels = checked(
        packing::packPixels(drawn.pixels),
        [](const auto& p) { return packing::unpackPixels(p.palette, p.colours); }, drawn.pixels, "pixels");
    // The element type is spelled out to match the table being packed, strips here and masks in
    // the next line, so that checked() can compare like with like.
    const auto unstep32 = [](const auto& s) { return packing::unstep<uint32_t>(s); };
    const auto unstep16 = [](const auto& s) { return packing::unstep<uint16_t>(s); };
    const std::size_t masksKept = outlineBitsAll.size() / maskBytes;
    // Undoes the transposing by swapping the dimensions: two masks of three bytes become three
    // groups of two, and regrouping those with a record length of 2 restores the masks. The
    // generated code is given the same count, masksKept.
    const auto byRecord = [&](const auto& b) { return packing::transposed(b, masksKept); };
    out << opening("The window's widgets as its Qt draws them");
    out << "#include <vector>\n\n#include \"frame/sheet_packing.h\"\n#include \"frame/widget_sheet.h\"\n\n"
           "namespace pirunamo::frame {\nnamespace {\n\n";
    writeList(out, "uint8_t", "kPalette", pixels.palette);
    writeList(out, "uint8_t", "kColours", pixels.colours);
    writeList(out, "uint8_t", "kStripSteps",
              checked(packing::steps(drawn.strips), unstep32, drawn.strips, "strips"));
    writeList(out, "int16_t", "kPageTop", pageTop);
    writeList(out, "int16_t", "kAcrossValues", acrossValues);
    writeSheets(out, across, "kAcross");
    writeSheets(out, down, "kDown");
    writeList(out, "uint8_t", "kOutlineMaskSteps",
              checked(packing::steps(masks), unstep16, masks, "outline masks"));
    writeList(
        out, "uint8_t", "kOutlineBitsByByte",
        checked(packing::transposed(outlineBitsAll, maskBytes), byRecord, outlineBitsAll, "outline bits"));
    const auto four = [](const Sheet(&s)[4]) {
      return "{" + sheetText(s[0]) + ", " + sheetText(s[1]) + ", " + sheetText(s[2]) + ", " +
             sheetText(s[3]) + "}";
    };
    const frame::WidgetSheets& s = sheets;
    // In the generated function the unpacked tables are static locals declared ahead of the sheets
    // that name them, so they are filled once, on the first call, and last as long as the program.
    // The designated initialisers must follow the order in which WidgetSheets declares its fields.
    out << "\n}  // namespace\n\nconst WidgetSheets& widgetSheets() {\n"
        << "  static const std::vector<uint8_t> pixels = packing::unpackPixels(kPalette, kColours);\n"
        << "  static const std::vector<uint32_t> strips = packing::unstep<uint32_t>(kStripSteps);\n"
        << "  static const std::vector<uint16_t> masks = packing::unstep<uint16_t>(kOutlineMaskSteps);\n"
        << "  static const std::vector<uint8_t> bits = packing::transposed(kOutlineBitsByByte, " << masksKept
        << ");\n"
        << "  static const WidgetSheets sheets{\n"
        << "      .pixels = pixels,\n      .strips = strips,\n"
        << "      .retry = " << four(s.retry) << ",\n      .quit = " << four(s.quit) << ",\n"
        << "      .bannerFrame = " << sheetText(s.bannerFrame) << ",\n      .view = " << boxText(s.view)
        << ",\n"
        << "      .page = " << sheetText(s.page) << ",\n      .pageBase = {" << +s.pageBase[0] << ", "
        << +s.pageBase[1] << ", " << +s.pageBase[2] << "},\n      .pageLeft = " << s.pageLeft
        << ",\n      .pageTop = kPageTop,\n"
        << "      .charWidth = " << s.charWidth << ",\n      .acrossMax = " << s.acrossMax
        << ",\n      .downMax = " << s.downMax << ",\n      .acrossBar = " << boxText(s.acrossBar)
        << ",\n      .downBar = " << boxText(s.downBar) << ",\n      .acrossValues = kAcrossValues,\n"
        << "      .acrossSheets = kAcross,\n      .downSheets = kDown,\n      .outlineWidth = "
        << s.outlineWidth << ",\n      .outlineHeight = " << s.outlineHeight
        << ",\n      .outlineReach = " << s.outlineReach
        << ",\n      .outlineMasks = masks,\n      .outlineBits = bits,\n  };\n  return sheets;\n}\n\n"
           "}  // namespace pirunamo::frame\n";
  }
};

}  // namespace

// Each check follows the bake it draws on. The buttons come last, as they hide the text and move
// the focus. The result is the generated source, or nothing when any step failed.
std::optional<std::string> bakeWidgets() {
  Baker baker;
  baker.settle();
  baker.bakeBanner();
  baker.checkBanner();
  baker.bakeOutline();
  baker.checkOutline();
  baker.bakeButtons();
  std::ostringstream out;
  if (baker.failure.empty()) baker.write(out);  // which packs the sheets, and checks the packing
  // Tested a second time because write() can fail too, when a packed table does not unpack to what
  // it was.
  if (!baker.failure.empty()) {
    std::fprintf(stderr, "pirunamo-bake: the widgets' sheets do not match Qt's drawing: %s\n",
                 baker.failure.c_str());
    return std::nullopt;
  }
  return std::move(out).str();
}

}  // namespace pirunamo::bake
