/*
 * Rewrites sheet tables into smaller or more repetitive bytes and back without loss: pixels
 * through a palette, numbers as steps, records column by column, glyph edges as differences from a
 * guess. The edge packer and EdgeUnpacker work out their guesses with the same integer functions,
 * smallerRow and scaledEdge, so a change to the rounding in either makes edges packed before it
 * unpack wrongly. Both take a glyph's sizes upwards from 1, because a size is guessed from the
 * finished rows of the size below.
 */
#include "frame/sheet_packing.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace pirunamo::frame::packing {
namespace {

using Row = std::vector<int>;
using Rows = std::vector<Row>;

// A row's head in a packed box: foretold from the glyph a size smaller (text::kSameEdges is from the
// row above, any other the number of edges, each given whole).
constexpr uint8_t kScaled = 254;
// A head byte is a count or one of two marks, so no count may reach 254.
static_assert(text::kSameEdges == 255 && text::kMostEdges < kScaled);

// Plain division rounds towards zero, which would bend the scaling for boxes that start left of or
// above the origin: -1 / 4 is 0, but the floor is -1.
int floorDiv(int a, int b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// A box's rows from edges in text_sheet.h's form.
Rows rowsOf(const text::Bits& b, std::span<const uint8_t> edges) {
  Rows rows;
  const uint8_t* from = edges.data() + b.at;
  Row row;
  for (int r = 0; r < b.height; ++r) {
    if (const uint8_t head = *from++; head == text::kSameEdges) {
      // Steps are signed but stored modulo 256, and the cast wraps them back: 10 with a step byte
      // of 255 gives 9.
      for (int& e : row) e = static_cast<uint8_t>(e + *from++);
    } else {
      row.assign(from, from + head);
      from += head;
    }
    rows.push_back(row);
  }
  return rows;
}

// A row in text_sheet.h's form: as steps from the row above where it has as many edges.
void pushRow(std::vector<uint8_t>& out, const Row& row, const Row& above) {
  // An empty row is written as a plain count of 0, and a first row has an empty one above, so it
  // is given whole.
  const bool same = row.size() == above.size() && !row.empty();
  out.push_back(same ? text::kSameEdges : static_cast<uint8_t>(row.size()));
  for (std::size_t k = 0; k < row.size(); ++k)
    out.push_back(static_cast<uint8_t>(row[k] - (same ? above[k] : 0)));
}

// Where the glyph that box b shows at `pixels` is foretold from the same glyph a size smaller (box
// smaller): its row `row` from the smaller one's row at the same height, an edge at e from the smaller
// one's edge at e scaled by pixels / (pixels - 1).
int smallerRow(const text::Bits& b, const text::Bits& smaller, int pixels, int row) {
  // Takes the row's middle, scales it down and floors it: at 10 pixels with both dy 0, row 5 has
  // its middle at 5.5, which becomes 4.95, so row 4. The result may lie outside the smaller box.
  return floorDiv((2 * (b.dy + row) + 1) * (pixels - 1), 2 * pixels) - smaller.dy;
}
int scaledEdge(const text::Bits& b, const text::Bits& smaller, int pixels, int e) {
  // Adding pixels - 1 is adding a half, so this rounds to the nearest column: at 10 pixels with
  // both dx 0, edge 5 becomes 5.56 and so 6. It needs pixels of at least 2, or it divides by zero.
  return floorDiv((smaller.dx + e) * 2 * pixels + pixels - 1, 2 * (pixels - 1)) - b.dx;
}

// Row `row` of box b foretold from smallerRows, or empty where the smaller glyph has no such row.
Row foretold(const text::Bits& b, const text::Bits& smaller, const Rows& smallerRows, int pixels, int row) {
  // Size 1 has no smaller size, and -1 makes it count as a row that is not there.
  const int r = pixels < 2 ? -1 : smallerRow(b, smaller, pixels, row);
  if (r < 0 || r >= static_cast<int>(smallerRows.size())) return {};
  Row out;
  for (int e : smallerRows[static_cast<std::size_t>(r)]) out.push_back(scaledEdge(b, smaller, pixels, e));
  return out;
}

// How far a guess is off, summed over the edges. Both rows must have the same number of edges,
// which packEdges checks before it calls.
int missed(const Row& row, const Row& guess) {
  int sum = 0;
  for (std::size_t k = 0; k < row.size(); ++k) sum += std::abs(row[k] - guess[k]);
  return sum;
}

}  // namespace

Pixels packPixels(std::span<const uint8_t> rgb) {
  std::map<uint32_t, std::size_t> uses;
  const auto colourAt = [&](std::size_t i) {
    return uint32_t{rgb[i]} << 16 | uint32_t{rgb[i + 1]} << 8 | rgb[i + 2];
  };
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) ++uses[colourAt(i)];
  std::vector<std::pair<std::size_t, uint32_t>> order;  // most used first, then by colour
  for (auto [colour, count] : uses) order.emplace_back(count, colour);
  // The map gave the colours in ascending order and the sort is stable, so equal counts stay in
  // colour order and the same pixels always pack to the same bytes.
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  Pixels p;
  std::map<uint32_t, std::size_t> place;
  for (auto [count, colour] : order) {
    // The right side is evaluated before the left inserts the colour, so the first colour gets
    // place 0.
    place[colour] = place.size();
    p.palette.insert(p.palette.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                       static_cast<uint8_t>(colour)});
  }
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    const std::size_t k = place[colourAt(i)];
    // 255 itself marks the long form, which counts on from there, high byte first: place 300 is
    // 255, 0, 45. The long form reaches place 65790.
    if (k < 255) {
      p.colours.push_back(static_cast<uint8_t>(k));
    } else {
      p.colours.insert(p.colours.end(),
                       {255, static_cast<uint8_t>((k - 255) >> 8), static_cast<uint8_t>(k - 255)});
    }
  }
  return p;
}

std::vector<uint8_t> unpackPixels(std::span<const uint8_t> palette, std::span<const uint8_t> colours) {
  std::size_t count = 0;
  // Counts the pixels first, a long form being three bytes for one pixel, so that the output is
  // allocated once.
  for (std::size_t i = 0; i < colours.size(); i += colours[i] == 255 ? 3 : 1) ++count;
  std::vector<uint8_t> rgb(3 * count);
  uint8_t* to = rgb.data();
  for (std::size_t i = 0; i < colours.size(); ++i, to += 3) {
    std::size_t k = colours[i];
    // The extra 2 and the loop's own step together pass the three bytes.
    if (k == 255) k = 255 + (std::size_t{colours[i + 1]} << 8 | colours[i + 2]), i += 2;
    to[0] = palette[3 * k], to[1] = palette[3 * k + 1], to[2] = palette[3 * k + 2];
  }
  return rgb;
}

template <class T>
std::vector<uint8_t> stepsOf(std::span<const T> values) {
  std::vector<uint8_t> out;
  int64_t before = 0;
  for (T v : values) {
    const int64_t step = int64_t{v} - before;
    before = v;
    // Folds the sign into the lowest bit so that small steps either way stay short: 3 becomes 6
    // and -3 becomes 5. Groups of seven bits go out lowest first, with the top bit set while more
    // follow: a step of 300 becomes 600, written as 0xD8, 0x04. A step of 0 still takes one byte.
    for (uint64_t z = step < 0 ? (static_cast<uint64_t>(-(step + 1)) << 1) | 1
                               : static_cast<uint64_t>(step) << 1;
         ; z >>= 7) {
      out.push_back(static_cast<uint8_t>((z & 0x7F) | (z >= 0x80 ? 0x80 : 0)));
      if (z < 0x80) break;
    }
  }
  return out;
}
std::vector<uint8_t> steps(std::span<const uint32_t> values) { return stepsOf(values); }
std::vector<uint8_t> steps(std::span<const uint16_t> values) { return stepsOf(values); }

// The width must not be 0. Three records of two bytes, a0 a1 b0 b1 c0 c1, become a0 b0 c0 a1 b1
// c1, and a second call with width 3 restores them.
std::vector<uint8_t> transposed(std::span<const uint8_t> table, std::size_t width) {
  const std::size_t height = table.size() / width;
  std::vector<uint8_t> out(table.size());
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) out[x * height + y] = table[y * width + x];
  return out;
}

std::vector<uint8_t> packEdges(std::span<const text::Bits> bits, std::span<const uint8_t> edges,
                               int largest) {
  std::vector<uint8_t> out(edges.size());
  const std::size_t glyphs = bits.size() / static_cast<std::size_t>(largest);
  for (std::size_t g = 0; g < glyphs; ++g) {
    // Starts empty for each glyph, so nothing is foretold from the glyph before it.
    Rows smallerRows;
    for (int pixels = 1; pixels <= largest; ++pixels) {
      const std::size_t box = g * static_cast<std::size_t>(largest) + static_cast<std::size_t>(pixels) - 1;
      const text::Bits& b = bits[box];
      const Rows rows = rowsOf(b, edges);
      std::vector<uint8_t> packed;
      Row above;
      for (int r = 0; r < b.height; ++r) {
        const Row& row = rows[static_cast<std::size_t>(r)];
        const Row scaled = foretold(b, bits[pixels > 1 ? box - 1 : box], smallerRows, pixels, r);
        const bool same = row.size() == above.size() && !row.empty();
        const bool foretells = scaled.size() == row.size() && !row.empty();
        // The nearer guess wins, and a tie goes to the row above. For a row 4 12 below 5 12, with
        // 4 12 foretold by scaling, the misses are 1 and 0, so it is stored as 254, 0, 0.
        if (foretells && (!same || missed(row, scaled) < missed(row, above))) {
          packed.push_back(kScaled);
          for (std::size_t k = 0; k < row.size(); ++k)
            packed.push_back(static_cast<uint8_t>(row[k] - scaled[k]));
        } else {
          pushRow(packed, row, above);
        }
        // The true row, not its differences, since that is what the unpacker has rebuilt by then.
        above = row;
      }
      std::copy(packed.begin(), packed.end(), out.begin() + b.at);  // as long as the box's own rows
      smallerRows = rows;
    }
  }
  return out;
}

// Each glyph begins with the single start 0, which stands for no rows.
EdgeUnpacker::EdgeUnpacker(std::span<const text::Bits> bits, std::span<const uint8_t> packed, int largest)
    : bits_(bits),
      packed_(packed),
      largest_(largest),
      edges_(packed.size()),
      rows_(bits.size() / static_cast<std::size_t>(largest)),
      starts_(rows_.size(), std::vector<std::size_t>(1, 0)) {}

// Sizes already unpacked are not done again, and a request past the largest stops there. The
// buffer keeps its size, so spans given out earlier stay valid while the unpacker lives and show
// the later sizes too.
std::span<const uint8_t> EdgeUnpacker::upTo(int pixels) {
  while (unpacked_ < std::min(pixels, largest_)) unpackSize(++unpacked_);
  return edges_;
}

// Expects rows_ and starts_ to hold the size just below, and leaves this size in them for the next
// call.
void EdgeUnpacker::unpackSize(int pixels) {
  std::vector<int> edges;
  std::vector<std::size_t> starts;
  for (std::size_t g = 0; g < rows_.size(); ++g) {
    const std::size_t box = g * static_cast<std::size_t>(largest_) + static_cast<std::size_t>(pixels) - 1;
    const text::Bits& b = bits_[box];
    const text::Bits& smaller = bits_[pixels > 1 ? box - 1 : box];
    const std::vector<int>& smallerEdges = rows_[g];
    const std::vector<std::size_t>& smallerStarts = starts_[g];
    uint8_t* to = edges_.data() + b.at;
    const uint8_t* from = packed_.data() + b.at;
    edges.clear();
    starts.assign(1, 0);
    // Positions rather than pointers, because edges may move in memory as it grows.
    std::size_t above = 0, aboveCount = 0;
    for (int r = 0; r < b.height; ++r) {
      const uint8_t head = *from++;
      std::size_t count = head;
      if (head == kScaled) {
        // The packer uses this mark only where the smaller row exists, so the index is within
        // range.
        const auto s = static_cast<std::size_t>(smallerRow(b, smaller, pixels, r));
        // There is one more start than there are rows, so the last row has an end as well.
        count = smallerStarts[s + 1] - smallerStarts[s];
        for (std::size_t k = 0; k < count; ++k)
          edges.push_back(static_cast<uint8_t>(
              scaledEdge(b, smaller, pixels, smallerEdges[smallerStarts[s] + k]) + *from++));
      } else if (head == text::kSameEdges) {
        count = aboveCount;
        for (std::size_t k = 0; k < count; ++k)
          edges.push_back(static_cast<uint8_t>(edges[above + k] + *from++));
      } else {
        edges.insert(edges.end(), from, from + count);
        from += count;
      }
      // In text_sheet.h's form: as steps from the row above where it has as many edges.
      const std::size_t start = starts.back();
      // The same test as in pushRow, so a row packed by scaling comes out in the form it had
      // before packing.
      const bool same = count == aboveCount && count > 0;
      *to++ = same ? text::kSameEdges : static_cast<uint8_t>(count);
      for (std::size_t k = 0; k < count; ++k)
        *to++ = static_cast<uint8_t>(edges[start + k] - (same ? edges[above + k] : 0));
      above = start;
      aboveCount = count;
      starts.push_back(edges.size());
    }
    // Swapped only once the box is done, since smallerEdges and smallerStarts refer to these lists
    // until then. The old lists' memory serves the next glyph.
    std::swap(rows_[g], edges);
    std::swap(starts_[g], starts);
  }
}

// Returns a copy because the span points into the unpacker, which ends with this call.
std::vector<uint8_t> unpackEdges(std::span<const text::Bits> bits, std::span<const uint8_t> packed,
                                 int largest) {
  EdgeUnpacker unpacker(bits, packed, largest);
  const std::span<const uint8_t> edges = unpacker.upTo(largest);
  return {edges.begin(), edges.end()};
}

}  // namespace pirunamo::frame::packing
