/*
 * Turns scenario text into calls on one game and prints its state as JSON lines. Text goes through
 * a line reader and a word splitter to a runner, which checks a command's place in the sequence
 * and passes its words to a parser and then to a handler. A bad word throws, and the run stops
 * there with a message naming the line. Recordings are first run whole in the same way, then read
 * a second time into a command list with the states written beside their dumps. Parsed words are
 * views into the current line, so nothing keeps them past it.
 */
#include "tools/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tools/check.h"
#include "tools/dump.h"
#include "tools/scripted_seams.h"

namespace pirunamo {
namespace {

// Carries the message alone. The parsers do not know where they are in the text, so runScenario
// catches this and puts the line number in front.
struct ScenarioError {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw ScenarioError{std::move(message)}; }

// A word as a message shows it: control bytes escaped, and cut short after 40 bytes (a path after
// more).
std::string shown(std::string_view word, size_t longest = 40) {
  // The limit counts bytes of the word, not of the result: a tab becomes the four characters \x09
  // yet uses up one of the 40. Bytes from 0x80 up pass unchanged, so Japanese text stays readable.
  std::string out;
  for (size_t i = 0; i < word.size() && i < longest; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (word.size() > longest) out += "...";
  return out;
}

// The words of a scenario line, a command first; a '#' starts a comment.
using Words = std::vector<std::string_view>;

// The views point into the caller's line, which must outlive them and stay unchanged. A '#' ends
// the line even inside a word: "swim 3#x" gives "swim" and "3". A blank or comment line gives an
// empty list, which callers must skip before they look at the first word.
Words words(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  Words out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

// Both bounds are allowed values. from_chars takes a minus but no plus, so one leading plus is
// dropped first; "+-5" keeps its plus and is refused. Comparing the end pointer refuses trailing
// characters, as in "12x", which from_chars alone would read as 12.
long long integer(std::string_view w, long long lo, long long hi) {
  std::string_view digits = w;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
    digits.remove_prefix(1);  // as decimals allow
  long long v = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || v < lo || v > hi)
    fail("bad number '" + shown(w) + "'");
  return v;
}

// A whole number that the integer type Int holds.
template <typename Int>
Int integerAs(std::string_view w) {
  // The bounds come from the type, so the cast cannot change the value: 40000 for an int16_t is
  // refused, not wrapped.
  return static_cast<Int>(integer(w, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

double decimal(std::string_view w) {
  std::string_view digits = w;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+')
    digits.remove_prefix(1);  // one sign at most
  // Plain decimal notation only: no "inf", "nan" or hexadecimal.
  const bool plain = !digits.empty() &&
                     digits.find_first_not_of("0123456789.-+eE") == std::string_view::npos &&
                     digits.find_first_of("0123456789") != std::string_view::npos;
  // The character test is needed because from_chars would accept "inf" and "nan" by itself. A
  // number too large for a double, such as 1e999, fails through res.ec.
  double v = 0;
  const auto res =
      std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::general);
  if (!plain || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || !std::isfinite(v))
    fail("bad number '" + shown(w) + "'");
  return v;
}

// A value that a single-precision property can hold.
double place(std::string_view w) {
  // The check is made on the value after narrowing: 1e39 is a finite double but lies beyond the
  // largest float, about 3.4e38. The double itself is returned, not the narrowed value.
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
  std::string_view base;
  std::optional<size_t> index;
  std::string_view rest;
};

// For "Label2(3).Font.Size" the brackets stand at 6 and 8, so the base is "Label2", the index 3
// and the rest what follows the dot. Without a bracket the first dot splits the name. The parts
// are views into the given name, and whether such a name exists is left to the caller.
IndexedName splitName(std::string_view name) {
  IndexedName n{name, std::nullopt, {}};
  const size_t open = name.find('(');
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
  // Six digits at most keep stoul from overflowing; the bound of the array itself is checked
  // later, in set.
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
  // A plain function pointer is enough because the lambdas capture nothing, which also lets the
  // table be constexpr.
  void (*store)(Playfield& f, size_t index, std::string_view value);
};

// Taken from the array itself, so the index bounds below follow if its length changes. struck is
// indexed with the same bound.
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
       // The sign is tested on the converted size, so what counts is the number of units stored,
       // not the decimal as written.
       const std::optional<Points> p = Points::fromDouble(decimal(v));
       if (!p || p->units <= 0) fail("bad font size '" + shown(v) + "'");
       f.Label2[i].setFontSize(*p);
     }},
    {"Label2", "Visible", kJellyfish, [](auto& f, auto i, auto v) { f.Label2[i].Visible = boolean(v); }},
};

// n leaves out the command, and w must hold at least that command. For "press 1 2 3" with n = 2,
// the word reported as extra is w[3], the "3".
void arity(const Words& w, size_t n) {
  if (w.size() < n + 1) fail("missing word in '" + shown(w[0]) + "'");
  if (w.size() > n + 1) fail("extra word '" + shown(w[n + 1]) + "'");
}

// `clock YYYY-MM-DD hh:mm:ss`
OleDate clockOf(const Words& w) {
  arity(w, 2);
  const std::string_view d = w[1], t = w[2];
  // The digits are tested first because integer() would accept a sign, so a month written "+5"
  // would pass. The length checks below run before num is called, which keeps the substr positions
  // in range.
  const auto num = [&](std::string_view s, size_t pos, size_t len) {
    const std::string_view part = s.substr(pos, len);
    if (part.find_first_not_of("0123456789") != std::string_view::npos) fail("bad clock '" + shown(s) + "'");
    return static_cast<int>(integer(part, 0, 9999));
  };
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') fail("bad date '" + shown(d) + "': expected YYYY-MM-DD");
  if (t.size() != 8 || t[2] != ':' || t[5] != ':') fail("bad time '" + shown(t) + "': expected hh:mm:ss");
  const CivilTime c{num(d, 0, 4), num(d, 5, 2), num(d, 8, 2), num(t, 0, 2), num(t, 3, 2), num(t, 6, 2)};
  // Up to here the fields are just digits; a combination that is no real date or time comes back
  // empty and is refused.
  const std::optional<OleDate> ole = toOleDate(c);
  if (!ole) fail("no such date and time '" + shown(d) + " " + shown(t) + "'");
  return *ole;
}

// `draws R1 R2 ...`
std::vector<double> drawsOf(const Words& w) {
  if (w.size() < 2) fail("missing word in 'draws'");
  std::vector<double> add;
  for (size_t i = 1; i < w.size(); ++i) {
    const double r = decimal(w[i]);
    // Zero is allowed and one is not. The caller gets the list after all its words have passed, so
    // a line with one bad draw queues none of them.
    if (!(r >= 0 && r < 1)) fail("bad draw '" + shown(w[i]) + "': must lie in [0, 1)");
    add.push_back(r);
  }
  return add;
}

// The optional count of `swim [N]` and `swarm [N]`.
long long countOf(const Words& w) {
  if (w.size() > 2) fail("extra word '" + shown(w[2]) + "'");
  // Zero is a valid count: "swim 0" is accepted and runs nothing.
  return w.size() == 2 ? integer(w[1], 0, std::numeric_limits<int32_t>::max()) : 1;
}

// `press X Y`, in twips, as single-precision places.
std::pair<float, float> pressOf(const Words& w) {
  arity(w, 2);
  const double x = place(w[1]), y = place(w[2]);
  return {toSingle(x), toSingle(y)};
}

// Lines are read up to a bound, so that a file without line ends cannot take all the memory.
constexpr size_t kLongestLine = size_t{1} << 20;
enum class Got { Line, End, TooLong };

// Reads the stream's buffer directly, so the stream's own end and fail flags are not set here. A
// last line without a line end still counts as a line, and the next call gives End. After TooLong
// the rest of that line is unread, so the caller must stop.
Got nextLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  if (!buf) return Got::End;
  for (;;) {
    // Kept as an int so that a byte 0xFF is not mistaken for the end of input.
    const int c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) return line.empty() ? Got::End : Got::Line;
    if (c == '\n') return Got::Line;
    // Tested after the line end, so a line of exactly 1048576 bytes still passes and one byte more
    // is refused.
    if (line.size() == kLongestLine) return Got::TooLong;
    line += static_cast<char>(c);
  }
}

// Holds one game from load to quit. Order is enforced in line(), so the handlers that need a game
// can use game_ and field_ without testing them.
class Runner {
 public:
  explicit Runner(std::ostream& out) : out_(out) {}

  void line(const Words& w) {
    struct Command {
      std::string_view name;
      bool needsGame;  // refused before load
      void (Runner::*run)(const Words&);
    };
    static constexpr Command kCommands[] = {
        {"clock", false, &Runner::clock}, {"draws", false, &Runner::draws},    {"load", false, &Runner::load},
        {"swim", true, &Runner::swim},    {"swarm", true, &Runner::swarm},     {"key", true, &Runner::key},
        {"press", true, &Runner::press},  {"retry", true, &Runner::retry},     {"quit", true, &Runner::quit},
        {"set", true, &Runner::set},      {"picture", true, &Runner::picture}, {"dump", true, &Runner::dump},
    };
    const std::string_view cmd = w[0];
    // Comes before the lookup: after quit even an unknown word, a clock or a second load gets this
    // message.
    if (quit_) fail("'" + shown(cmd) + "' after quit");
    const Command* c = std::ranges::find(kCommands, cmd, &Command::name);
    if (c == std::end(kCommands)) fail("unknown command '" + shown(cmd) + "'");
    if (c->needsGame && !game_) fail("'" + shown(cmd) + "' before load");
    (this->*c->run)(w);
  }

 private:
  // Runs fn as many times as the optional count says, once without one.
  template <typename Fn>
  void repeat(const Words& w, Fn fn) {
    // The count is parsed once, before the first call, so a bad count leaves the game untouched.
    for (long long k = 0, n = countOf(w); k < n; ++k) fn();
  }

  void clock(const Words& w) { seams_.clock = clockOf(w); }

  void draws(const Words& w) {
    const std::vector<double> add = drawsOf(w);
    // Appended, so several draws lines in a row add up and are queued in the order written.
    seams_.draws.insert(seams_.draws.end(), add.begin(), add.end());
  }

  void load(const Words& w) {
    arity(w, 0);
    // A second load would replace the playfield while the first game still works on it.
    if (game_) fail("second load");
    field_ = std::make_unique<Playfield>();
    game_ = std::make_unique<Game>(*field_, seams_.seams());
    game_->Form_Load();
  }

  void swim(const Words& w) {
    repeat(w, [&] { game_->timMove_Timer(); });
  }

  void swarm(const Words& w) {
    repeat(w, [&] { game_->Timer1_Timer(); });
  }

  void key(const Words& w) {
    arity(w, 1);
    game_->Form_Keyup(integerAs<int16_t>(w[1]), 0);
  }

  void press(const Words& w) {
    const auto [x, y] = pressOf(w);
    game_->Form_Mousedown(1, 0, x, y);
  }

  void retry(const Words& w) {
    arity(w, 0);
    game_->cmdRetry_Click();
  }

  void quit(const Words& w) {
    arity(w, 0);
    game_->cmdQuit_Click();
    quit_ = true;
    // checkRecording drops exactly this line when it pairs printed states with dumps, so the two
    // texts must stay the same.
    out_ << "{\"unloaded\":true}\n";
  }

  void set(const Words& w) {
    arity(w, 2);
    const std::string_view name = w[1], value = w[2];
    const IndexedName n = splitName(name);
    for (const Settable& s : kSettable) {
      // A bracket on a name that takes no index matches no entry, so "direction(0)" ends as an
      // unknown name. The index faults are reported once base and property have matched:
      // "Picture1(1).Left" has one element, and 1 >= 1 is out of range.
      if (s.base != n.base || s.rest != n.rest || (s.elements == 0 && n.index)) continue;
      if (s.elements > 0 && !n.index) fail("missing index in '" + shown(name) + "'");
      if (s.elements > 0 && *n.index >= s.elements) fail("index out of range in '" + shown(name) + "'");
      return s.store(*field_, n.index.value_or(0), value);
    }
    fail("unknown name '" + shown(name) + "'");
  }

  void picture(const Words& w) {
    arity(w, 2);
    if (w[1] != "imgLurro") fail("unknown image '" + shown(w[1]) + "': only imgLurro takes a picture");
    const Image* source = imageNamed(*field_, w[2]);
    if (!source) fail("unknown image '" + shown(w[2]) + "'");
    field_->imgLurro.setPicture(source->picture());
  }

  void dump(const Words& w) {
    arity(w, 0);
    // The calls are taken, not just read, so a dump shows those made since the dump before it.
    out_ << dumpJson(*field_, seams_.takeCalls(), seams_.takeLeftOut()) << '\n';
  }

  std::ostream& out_;
  // Members are destroyed in reverse order, so the game goes before the playfield and the seams it
  // was built with. Keep game_ after both.
  ScriptedSeams seams_;
  std::unique_ptr<Playfield> field_;
  std::unique_ptr<Game> game_;
  bool quit_ = false;
};

}  // namespace

std::optional<std::string> readScenarioFile(const std::string& path, std::string& error) {
  constexpr std::streamsize kLargest = std::streamsize{64} << 20;
  std::error_code ec;
  // Tested apart because opening a directory can succeed on some systems and fail only at the
  // first read. With ec, a path that cannot be examined does not throw but goes on to the open
  // below.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read '" + shown(path, 4096) + "': Is a directory";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read '" + shown(path, 4096) + "'";
    return std::nullopt;
  }
  std::string text;
  char chunk[65536];
  // The last chunk is usually short: read() then fails although gcount() is positive. A file of
  // 70000 bytes arrives as 65536 and 4464, and the next round gets 0 and ends.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    // Counted before the append, so the text never grows past the limit, even where a size is not
    // known beforehand, as with a pipe.
    if (static_cast<std::streamsize>(text.size()) + file.gcount() > kLargest) {
      error = "cannot read '" + shown(path, 4096) + "': larger than 64 MiB";
      return std::nullopt;
    }
    text.append(chunk, static_cast<size_t>(file.gcount()));
  }
  if (file.bad()) {
    error = "cannot read '" + shown(path, 4096) + "'";
    return std::nullopt;
  }
  return text;
}

// Lists the dumps in file order, with an empty state where none is written directly beneath.
std::vector<DumpLine> dumpLines(const std::string& text) {
  std::vector<DumpLine> out;
  std::istringstream in(text);
  std::string line;
  bool afterDump = false;
  for (long long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Must come before afterDump is updated, since here it still speaks of the line above. Cutting
    // two characters removes "# " and keeps the opening brace.
    if (afterDump && line.rfind("# {", 0) == 0) out.back().recordedState = line.substr(2);
    const Words w = words(line);
    afterDump = w.size() == 1 && w[0] == "dump";
    if (afterDump) out.push_back({number, {}});
  }
  return out;
}

std::optional<std::vector<RecordedCommand>> readRecording(const std::string& text, std::string& error) {
  {  // pirunamo-sim's own reading first, so that a bad file gets the same message
    // The second reading depends on this run: it calls the same parsers without catching what they
    // throw, and takes w[1] of a key without counting words. Running the game also refuses a
    // recording that breaks the order of commands or runs out of draws.
    std::istringstream in(text);
    std::ostringstream out, err;
    if (runScenario(in, out, err) != 0) {
      error = err.str();
      if (!error.empty() && error.back() == '\n') error.pop_back();
      return std::nullopt;
    }
  }
  // set and picture are left out on purpose of the lookup: the run above accepts them, but a
  // recording that holds one is refused below.
  static constexpr std::pair<std::string_view, RecordedCommand::Kind> kKinds[] = {
      {"clock", RecordedCommand::Clock}, {"draws", RecordedCommand::Draws}, {"load", RecordedCommand::Load},
      {"swim", RecordedCommand::Swim},   {"swarm", RecordedCommand::Swarm}, {"key", RecordedCommand::Key},
      {"press", RecordedCommand::Press}, {"retry", RecordedCommand::Retry}, {"quit", RecordedCommand::Quit},
      {"dump", RecordedCommand::Dump}};
  std::vector<RecordedCommand> out;
  std::istringstream in(text);
  std::string line;
  for (long long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const Words w = words(line);
    if (w.empty()) continue;
    const auto* kind =
        std::ranges::find(kKinds, w[0], &std::pair<std::string_view, RecordedCommand::Kind>::first);
    if (kind == std::end(kKinds)) {
      error = "line " + std::to_string(number) + ": a recording holds no '" + shown(w[0]) + "'";
      return std::nullopt;
    }
    RecordedCommand c;
    c.kind = kind->second;
    c.line = number;
    switch (c.kind) {
      case RecordedCommand::Clock: c.clock = clockOf(w); break;
      case RecordedCommand::Draws: c.draws = drawsOf(w); break;
      case RecordedCommand::Swim:
      // A repeated tick stays one command with a count: "swim 3" gives a single entry with count
      // 3.
      case RecordedCommand::Swarm: c.count = countOf(w); break;
      case RecordedCommand::Key: c.code = integerAs<int16_t>(w[1]); break;
      case RecordedCommand::Press: std::tie(c.x, c.y) = pressOf(w); break;
      default: break;
    }
    out.push_back(std::move(c));
  }
  // Both lists find dumps with the same word splitter and in file order, so the first dump command
  // belongs to the first entry here, and so on.
  const std::vector<DumpLine> states = dumpLines(text);
  auto state = states.begin();
  for (RecordedCommand& c : out) {
    if (c.kind != RecordedCommand::Dump || state == states.end()) continue;
    c.recordedState = (state++)->recordedState;
    if (!c.recordedState.empty() && !isRecordedState(c.recordedState)) {
      error = "line " + std::to_string(c.line + 1) + ": the recorded state is not a JSON object";
      return std::nullopt;
    }
  }
  return out;
}

// Returns 0 when the whole text ran and 2 at the first fault. What was dumped before the fault
// stays printed.
int runScenario(std::istream& in, std::ostream& out, std::ostream& err) {
  Runner runner(out);
  std::string text;
  // The output is checked as it goes: dumps that could not be written are an error, not a success.
  const auto written = [&] {
    // Without the flush, a failed write could stay hidden in the buffer and the run would count as
    // a success.
    out.flush();
    if (out) return true;
    err << "pirunamo-sim: cannot write the dumps to standard output\n";
    return false;
  };
  for (long long number = 1;; ++number) {
    const Got got = nextLine(in, text);
    if (got == Got::End) break;
    try {
      if (got == Got::TooLong) fail("line longer than " + std::to_string(kLongestLine) + " bytes");
      // Files with Windows line ends leave a carriage return, which would otherwise become part of
      // the last word and make "swim" an unknown command.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      const Words w = words(text);
      if (w.empty()) continue;
      runner.line(w);
      if (!out && !written()) return 2;
    } catch (const ScenarioError& e) {
      // Flushed before the message, so earlier dumps come out ahead of it. If they cannot be
      // written, that failure is reported instead of the line's own.
      if (!written()) return 2;
      err << "line " << number << ": " << e.message << '\n';
      return 2;
    } catch (const NoDrawQueued& e) {
      if (!written()) return 2;
      err << "line " << number << ": " << e.what() << '\n';
      return 2;
    }
  }
  return written() ? 0 : 2;
}

}  // namespace pirunamo
