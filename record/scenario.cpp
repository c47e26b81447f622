/*
 * Turns lines of text into checked Command values and applies those that alter the playfield.
 * ScenarioReader::next takes a line from the LineSource and hands it to command, which splits it
 * into words, checks its place against what earlier lines did (load, quit, handlers since the last
 * dump) and parses the operands with the small helpers. The reader does no more than store the
 * words of `set` and `picture`; change looks them up later, when it is called with the command and
 * a playfield.
 */
#include "record/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "record/check.h"
#include "record/decimal.h"

namespace pirunamo {
namespace {

[[noreturn]] void fail(std::string message) { throw ScenarioError{0, std::move(message)}; }

// The words of a scenario line, a command first; a '#' starts a comment.
using Words = std::vector<std::string_view>;

// The words are views into `line`, so its text must outlive them. A '#' cuts the line even inside
// a word: "set a#b" gives "set" and "a". A blank or comment line gives no words.
Words words(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  Words out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Nothing was collected when blanks ran to the end of the line, so trailing blanks add no
    // empty word.
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// The whole word must be a number from lo to hi. from_chars takes no leading '+', so one is
// dropped first; "+-5" keeps its plus and is refused.
long long integer(std::string_view w, long long lo, long long hi) {
  std::string_view digits = w;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
    digits.remove_prefix(1);  // as decimals allow
  long long v = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The pointer test catches "12x", where parsing stops early without an error; a number too long
  // for long long shows up in res.ec.
  if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || v < lo || v > hi)
    fail("bad number '" + shown(w) + "'");
  return v;
}

// A whole number that the integer type Int holds.
template <typename Int>
Int integerAs(std::string_view w) {
  // The bounds come from Int itself, so the cast cannot change the value: 32768 for an int16_t is
  // refused, not wrapped.
  return static_cast<Int>(integer(w, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

double decimal(std::string_view w) {
  std::string_view digits = w;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+')
    digits.remove_prefix(1);  // one sign at most
  // Plain decimal notation only: no "inf", "nan" or hexadecimal.
  const std::optional<double> v = decimalValue(digits);
  // A number too small for a double reads as zero: out of range, as one too large is.
  const std::string_view mantissa = digits.substr(0, digits.find_first_of("eE"));
  // Digits of the exponent are left out: 0e5 is a true zero, while 1e-400 has a nonzero mantissa
  // and so became zero by underflow. An empty v compares unequal to 0.0, so it needs no test
  // first.
  const bool underflow = v == 0.0 && mantissa.find_first_of("123456789") != std::string_view::npos;
  if (!v || !std::isfinite(*v) || underflow) fail("bad number '" + shown(w) + "'");
  return *v;
}

// A value that a single-precision property can hold.
double place(std::string_view w) {
  // The double is returned unnarrowed; the conversion to single here is a range test. 1e39 is
  // finite as a double but lies beyond the largest float, about 3.4e38.
  const double v = decimal(w);
  if (!std::isfinite(toSingle(v))) fail("bad number '" + shown(w) + "': out of range");
  return v;
}

bool boolean(std::string_view w) {
  if (w == "true") return true;
  if (w == "false") return false;
  fail("bad value '" + shown(w) + "': expected true or false");
}

// "Label2(3).Font.Size" -> base "Label2", index 3, rest "Font.Size"; no index gives nullopt.
struct IndexedName {
  // Both views point into the name given to splitName.
  std::string_view base;
  std::optional<size_t> index;
  std::string_view rest;
};

// Parts a name by its punctuation alone; whether such a name exists is for change to find out in
// kSettable.
IndexedName splitName(std::string_view name) {
  IndexedName n{name, std::nullopt, {}};
  const size_t open = name.find('(');
  // Without a '(' the split is at the first dot, so a rest such as "Font.Size" keeps its own dot.
  // With one, everything before it is the base: "imgLurro.Left(0)" has the base "imgLurro.Left",
  // which matches no table entry.
  if (open == std::string_view::npos) {
    if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
      n.base = name.substr(0, dot);
      n.rest = name.substr(dot + 1);
    }
    return n;
  }
  const size_t close = name.find(')', open);
  if (close == std::string_view::npos) fail("unknown name '" + shown(name) + "'");
  n.base = name.substr(0, open);
  const std::string_view idx = name.substr(open + 1, close - open - 1);
  // Digits only, because stoul would also take signs and leading blanks; at most six of them, so
  // the value stays within 999999 and stoul cannot overflow.
  if (idx.empty() || idx.find_first_not_of("0123456789") != std::string_view::npos || idx.size() > 6)
    fail("bad index in '" + shown(name) + "'");
  n.index = static_cast<size_t>(std::stoul(std::string(idx)));
  std::string_view after = name.substr(close + 1);
  if (!after.empty()) {
    if (after.front() != '.') fail("unknown name '" + shown(name) + "'");
    n.rest = after.substr(1);
  }
  return n;
}

// A name `set` accepts, as splitName parts it: base, property, and how many elements its index
// may choose from (0 for a name that takes no index).
struct Settable {
  std::string_view base, rest;
  size_t elements;
  // A plain function pointer, which the captureless lambdas of the table convert to. The stores do
  // not check the index, so change must do so before calling one.
  void (*store)(Playfield& f, size_t index, std::string_view value);
};

// Also the bound for `struck`, which must therefore have at least this many elements.
constexpr size_t kJellyfish = std::tuple_size_v<decltype(Playfield::Label2)>;

// Each store gets the playfield, the index (0 for a name without one) and the value's word.
// Of the picture boxes only the spear, Picture1(0), is settable.
constexpr Settable kSettable[] = {
    {"direction", "", 0, [](auto& f, auto, auto v) { f.direction = integerAs<int16_t>(v); }},
    {"hscroll", "", 0, [](auto& f, auto, auto v) { f.hscroll = integerAs<int32_t>(v); }},
    {"vscroll", "", 0, [](auto& f, auto, auto v) { f.vscroll = integerAs<int32_t>(v); }},
    {"struck", "", kJellyfish, [](auto& f, auto i, auto v) { f.struck[i] = integerAs<int16_t>(v); }},
    {"imgLurro", "Left", 0, [](auto& f, auto, auto v) { f.imgLurro.Left = place(v); }},
    {"imgLurro", "Top", 0, [](auto& f, auto, auto v) { f.imgLurro.Top = place(v); }},
    {"Picture1", "Left", 1, [](auto& f, auto i, auto v) { f.Picture1[i].Left = place(v); }},
    {"Picture1", "Top", 1, [](auto& f, auto i, auto v) { f.Picture1[i].Top = place(v); }},
    {"Picture1", "Visible", 1, [](auto& f, auto i, auto v) { f.Picture1[i].Visible = boolean(v); }},
    {"Label2", "Left", kJellyfish, [](auto& f, auto i, auto v) { f.Label2[i].Left = place(v); }},
    {"Label2", "Top", kJellyfish, [](auto& f, auto i, auto v) { f.Label2[i].Top = place(v); }},
    {"Label2", "Font.Size", kJellyfish,
     [](auto& f, auto i, auto v) {
       // The sign is tested after conversion, so the size must be positive in the units of Points,
       // not merely as written.
       const std::optional<Points> p = Points::fromDouble(decimal(v));
       if (!p || p->units <= 0) fail("bad font size '" + shown(v) + "'");
       f.Label2[i].setFontSize(*p);
     }},
    {"Label2", "Visible", kJellyfish, [](auto& f, auto i, auto v) { f.Label2[i].Visible = boolean(v); }},
};

// n counts the operands, without the command word w[0], which must exist. "dump now" with n = 0
// has two words and is refused for "now".
void arity(const Words& w, size_t n) {
  if (w.size() < n + 1) fail("missing word in '" + shown(w[0]) + "'");
  if (w.size() > n + 1) fail("extra word '" + shown(w[n + 1]) + "'");
}

// `clock YYYY-MM-DD hh:mm:ss`
OleDate clockOf(const Words& w) {
  arity(w, 2);
  const std::string_view d = w[1], t = w[2];
  const auto num = [&](std::string_view s, size_t pos, size_t len) {
    const std::string_view part = s.substr(pos, len);
    // Checked before integer, which would let a sign through, as in "+5".
    if (part.find_first_not_of("0123456789") != std::string_view::npos) fail("bad clock '" + shown(s) + "'");
    return static_cast<int>(integer(part, 0, 9999));
  };
  // The exact lengths must be checked before num runs: they keep its substr calls in range and its
  // parts non-empty. "2024-1-5" is refused for its missing zeros.
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') fail("bad date '" + shown(d) + "': expected YYYY-MM-DD");
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') fail("bad time '" + shown(t) + "': expected hh:mm:ss");
  const CivilTime c{num(d, 0, 4), num(d, 5, 2), num(d, 8, 2), num(t, 0, 2), num(t, 3, 2), num(t, 6, 2)};
  // The digits may still name no real moment: toOleDate gives nothing for 2023-02-29, for hour 24
  // or for a year below 100.
  const std::optional<OleDate> ole = toOleDate(c);
  if (!ole) fail("no such date and time '" + shown(d) + " " + shown(t) + "'");
  return *ole;
}

// `draws R1 R2 ...`
std::vector<double> drawsOf(const Words& w) {
  // arity does not fit here, as one draw or more may follow. A bad number throws, so either all
  // the draws of a line are returned or none.
  if (w.size() < 2) fail("missing word in 'draws'");
  std::vector<double> add;
  for (size_t i = 1; i < w.size(); ++i) {
    const double r = decimal(w[i]);
    if (!(r >= 0 && r < 1)) fail("bad draw '" + shown(w[i]) + "': must lie in [0, 1)");
    add.push_back(r);
  }
  return add;
}

// The optional count of `swim [N]` and `swarm [N]`.
long long countOf(const Words& w) {
  if (w.size() > 2) fail("extra word '" + shown(w[2]) + "'");
  // A missing count means 1, and 0 is allowed. The int32_t ceiling leaves the long long total in
  // handlersSinceDump_ room for billions of such lines.
  return w.size() == 2 ? integer(w[1], 0, std::numeric_limits<int32_t>::max()) : 1;
}

// `press X Y`, in twips, as single-precision places.
std::pair<float, float> pressOf(const Words& w) {
  arity(w, 2);
  // place has tested the range, so neither coordinate becomes infinite when narrowed below.
  const double x = place(w[1]), y = place(w[2]);
  return {toSingle(x), toSingle(y)};
}

}  // namespace

// Only a reference to `lines` is kept, so the source must outlive the reader.
ScenarioReader::ScenarioReader(LineSource& lines, Mode mode, std::string sourceName)
    : lines_(lines), mode_(mode), sourceName_(std::move(sourceName)) {}

// Stores the outcome, number and text of one read together, so that a line peeked at after a dump,
// even an end or a failure, is handled by the following next call as if just read.
void ScenarioReader::readAhead() {
  aheadGot_ = lines_.next(ahead_);
  aheadNumber_ = lines_.number();
  haveAhead_ = true;
}

// Loops past blank and comment lines until there is a command, the end or an error.
std::optional<Command> ScenarioReader::next() {
  for (;;) {
    if (!haveAhead_) readAhead();
    haveAhead_ = false;
    const long long number = aheadNumber_;
    switch (aheadGot_) {
      case LineSource::Got::End:
        if (mode_ == Mode::Recording && !loaded_)
          throw ScenarioError{number + 1, "the recording ends before its 'load'"};
        return std::nullopt;
      case LineSource::Got::Failed:
        throw ScenarioError{0, "cannot read " + sourceName_ + ": " + lines_.failure()};
      case LineSource::Got::TooLong:
        throw ScenarioError{number,
                            "line longer than " + std::to_string(LineSource::kLongestLine) + " bytes"};
      case LineSource::Got::Line: break;
    }
    // Swapping moves the line without copying it and leaves ahead_ free for the peek after a dump.
    std::swap(text_, ahead_);
    std::optional<Command> c;
    try {
      c = command(text_);
    } catch (ScenarioError& e) {
      // The exception is caught by reference, so the bare throw passes on the same object with its
      // line filled in.
      e.line = number;
      throw;
    }
    if (!c) continue;
    c->line = number;
    if (c->kind == Command::Dump && mode_ == Mode::Recording) {
      // The state the window had, written on the line after the dump.
      readAhead();
      // To command this line would be a mere comment, so it has to be picked up here. If the line
      // is anything else, haveAhead_ stays true and the next call treats it as an ordinary line.
      if (aheadGot_ == LineSource::Got::Line && ahead_.starts_with("# {")) {
        haveAhead_ = false;
        // Drops "# " and keeps the text from the brace on.
        c->recordedState = ahead_.substr(2);
        if (const std::optional<std::string> fault = stateFault(c->recordedState))
          throw ScenarioError{aheadNumber_, *fault};
      }
    }
    return c;
  }
}

// Checks run from the general to the particular: after quit, unknown word, barred in a recording,
// before load, then the operands. The first to fail gives the message, so `jump` before load is
// reported as unknown.
std::optional<Command> ScenarioReader::command(const std::string& text) {
  const Words w = words(text);
  if (w.empty()) return std::nullopt;
  const std::string_view word = w[0];
  if (quit_) fail("'" + shown(word) + "' after quit");
  Command c;
  if (const auto* h = std::find(std::begin(kHandlerWords), std::end(kHandlerWords), word);
      h != std::end(kHandlerWords)) {
    c.kind = Command::Handler;
    // The position in kHandlerWords becomes the enum value, so the words and the enumerators of
    // HandlerCall::Kind must stay in the same order.
    c.call.kind = static_cast<HandlerCall::Kind>(h - std::begin(kHandlerWords));
  } else if (word == "clock") {
    c.kind = Command::Clock;
  } else if (word == "draws") {
    c.kind = Command::Draws;
  } else if (word == "set") {
    c.kind = Command::Set;
  } else if (word == "picture") {
    c.kind = Command::Picture;
  } else if (word == "dump") {
    c.kind = Command::Dump;
  } else {
    fail("unknown command '" + shown(word) + "'");
  }
  if (mode_ == Mode::Recording && (c.kind == Command::Set || c.kind == Command::Picture))
    fail("a recording holds no '" + shown(word) + "'");
  // These may come before `load`; anything else, `dump` included, needs a loaded game.
  const bool before = c.kind == Command::Clock || c.kind == Command::Draws ||
                      (c.kind == Command::Handler && c.call.kind == HandlerCall::Load);
  if (!before && !loaded_) fail("'" + shown(word) + "' before load");

  switch (c.kind) {
    case Command::Clock: c.clock = clockOf(w); break;
    case Command::Draws: c.draws = drawsOf(w); break;
    case Command::Set:
    case Command::Picture:
      arity(w, 2);
      // Copied into strings, because w only views the reader's line buffer. An unknown name passes
      // here and fails in change.
      c.name = w[1];
      c.value = w[2];
      break;
    case Command::Dump:
      arity(w, 0);
      handlersSinceDump_ = 0;
      break;
    case Command::Handler:
      switch (c.call.kind) {
        case HandlerCall::Load:
          arity(w, 0);
          if (loaded_) fail("second load");
          loaded_ = true;
          break;
        case HandlerCall::Swim:
        case HandlerCall::Swarm: c.count = countOf(w); break;
        case HandlerCall::Key:
          arity(w, 1);
          c.call.code = integerAs<int16_t>(w[1]);
          break;
        case HandlerCall::Press: std::tie(c.call.x, c.call.y) = pressOf(w); break;
        case HandlerCall::Retry: arity(w, 0); break;
        case HandlerCall::Quit:
          arity(w, 0);
          // From now on a line with words is refused, while blank and comment lines still pass,
          // since command returns for them before it tests quit_.
          quit_ = true;
          break;
      }
      // count is 1 except for `swim` and `swarm`, and `load` counts too: `load` and `swim 1999`
      // reach 2000 and pass, one more handler before a dump fails.
      handlersSinceDump_ += c.count;
      if (mode_ == Mode::Recording && handlersSinceDump_ > kHandlersPerDump)
        fail("more than " + std::to_string(kHandlersPerDump) +
             " handlers since the last dump, where a recording has one");
      break;
  }
  return c;
}

// Takes a Set or Picture command; any kind but Picture is treated as Set.
void change(Playfield& field, const Command& c) {
  if (c.kind == Command::Picture) {
    if (c.name != "imgLurro") fail("unknown image '" + shown(c.name) + "': only imgLurro takes a picture");
    const Image* source = imageNamed(field, c.value);
    if (!source) fail("unknown image '" + shown(c.value) + "'");
    field.imgLurro.setPicture(source->picture());
    return;
  }
  const IndexedName n = splitName(c.name);
  for (const Settable& s : kSettable) {
    // An index on a name that takes none skips the entry, so "hscroll(0)" ends as an unknown name.
    if (s.base != n.base || s.rest != n.rest || (s.elements == 0 && n.index)) continue;
    if (s.elements > 0 && !n.index) fail("missing index in '" + shown(c.name) + "'");
    // Picture1 has elements = 1, so index 0 passes and Picture1(1) is out of range.
    if (s.elements > 0 && *n.index >= s.elements) fail("index out of range in '" + shown(c.name) + "'");
    // The store parses the value before it assigns, so a bad value throws with the field
    // unchanged.
    return s.store(field, n.index.value_or(0), c.value);
  }
  fail("unknown name '" + shown(c.name) + "'");
}

}  // namespace pirunamo
