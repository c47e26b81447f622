#include "scenario.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "dump.h"
#include "scripted_seams.h"

namespace pirunamo {
namespace {

struct ScenarioError {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw ScenarioError{std::move(message)}; }

std::vector<std::string_view> words(std::string_view line) {
  if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

long long integer(std::string_view w, long long lo, long long hi) {
  std::string_view digits = w;
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-')
    digits.remove_prefix(1);  // as decimals allow
  long long v = 0;
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (digits.empty() || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || v < lo || v > hi)
    fail("bad number '" + std::string(w) + "'");
  return v;
}

double decimal(std::string_view w) {
  std::string_view digits = w;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  // Plain decimal notation only: no "inf", "nan" or hexadecimal.
  const bool plain = !digits.empty() &&
                     digits.find_first_not_of("0123456789.-+eE") == std::string_view::npos &&
                     digits.find_first_of("0123456789") != std::string_view::npos;
  double v = 0;
  const auto res =
      std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::general);
  if (!plain || res.ec != std::errc() || res.ptr != digits.data() + digits.size() || !std::isfinite(v))
    fail("bad number '" + std::string(w) + "'");
  return v;
}

// A value that a single-precision property can hold.
double place(std::string_view w) {
  const double v = decimal(w);
  if (!std::isfinite(toSingle(v))) fail("bad number '" + std::string(w) + "': out of range");
  return v;
}

bool boolean(std::string_view w) {
  if (w == "true") return true;
  if (w == "false") return false;
  fail("bad value '" + std::string(w) + "': expected true or false");
}

// "Label2(3).Font.Size" -> base "Label2", index 3, rest "Font.Size"; no index gives nullopt.
struct IndexedName {
  std::string_view base;
  std::optional<size_t> index;
  std::string_view rest;
};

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
  if (close == std::string_view::npos) fail("unknown name '" + std::string(name) + "'");
  n.base = name.substr(0, open);
  const std::string_view idx = name.substr(open + 1, close - open - 1);
  if (idx.empty() || idx.find_first_not_of("0123456789") != std::string_view::npos || idx.size() > 6)
    fail("bad index in '" + std::string(name) + "'");
  n.index = static_cast<size_t>(std::stoul(std::string(idx)));
  std::string_view after = name.substr(close + 1);
  if (!after.empty()) {
    if (after.front() != '.') fail("unknown name '" + std::string(name) + "'");
    n.rest = after.substr(1);
  }
  return n;
}

class Runner {
 public:
  explicit Runner(std::ostream& out) : out_(out) {}

  void line(const std::vector<std::string_view>& w) {
    const std::string_view cmd = w[0];
    if (quit_) fail("'" + std::string(cmd) + "' after quit");
    if (cmd == "clock") return clock(w);
    if (cmd == "draws") return draws(w);
    if (cmd == "load") {
      arity(w, 0);
      if (game_) fail("second load");
      field_ = std::make_unique<Playfield>();
      game_ = std::make_unique<Game>(*field_, seams_.seams());
      return game_->Form_Load();
    }
    static constexpr std::string_view kKnown[] = {"swim", "swarm", "key",     "press", "retry",
                                                  "quit", "set",   "picture", "dump"};
    if (std::find(std::begin(kKnown), std::end(kKnown), cmd) == std::end(kKnown))
      fail("unknown command '" + std::string(cmd) + "'");
    if (!game_) fail("'" + std::string(cmd) + "' before load");
    if (cmd == "swim") return repeat(w, [&] { game_->timMove_Timer(); });
    if (cmd == "swarm") return repeat(w, [&] { game_->Timer1_Timer(); });
    if (cmd == "key") {
      arity(w, 1);
      return game_->Form_Keyup(static_cast<int16_t>(integer(w[1], -32768, 32767)), 0);
    }
    if (cmd == "press") {
      arity(w, 2);
      const double x = place(w[1]), y = place(w[2]);
      return game_->Form_Mousedown(1, 0, toSingle(x), toSingle(y));
    }
    if (cmd == "retry") {
      arity(w, 0);
      return game_->cmdRetry_Click();
    }
    if (cmd == "quit") {
      arity(w, 0);
      game_->cmdQuit_Click();
      quit_ = true;
      out_ << "{\"unloaded\":true}\n";
      return;
    }
    if (cmd == "set") {
      arity(w, 2);
      return set(w[1], w[2]);
    }
    if (cmd == "picture") {
      arity(w, 2);
      if (w[1] != "imgLurro")
        fail("unknown image '" + std::string(w[1]) + "': only imgLurro takes a picture");
      const Image* source = imageNamed(*field_, w[2]);
      if (!source) fail("unknown image '" + std::string(w[2]) + "'");
      return field_->imgLurro.setPicture(source->picture());
    }
    arity(w, 0);  // dump
    out_ << dumpJson(*field_, seams_.takeCalls()) << '\n';
  }

 private:
  static void arity(const std::vector<std::string_view>& w, size_t n) {
    if (w.size() < n + 1) fail("missing word in '" + std::string(w[0]) + "'");
    if (w.size() > n + 1) fail("extra word '" + std::string(w[n + 1]) + "'");
  }

  template <typename Fn>
  void repeat(const std::vector<std::string_view>& w, Fn fn) {
    if (w.size() > 2) fail("extra word '" + std::string(w[2]) + "'");
    const long long n = w.size() == 2 ? integer(w[1], 0, std::numeric_limits<int32_t>::max()) : 1;
    for (long long k = 0; k < n; ++k) fn();
  }

  void clock(const std::vector<std::string_view>& w) {
    arity(w, 2);
    const std::string_view d = w[1], t = w[2];
    const auto num = [&](std::string_view s, size_t pos, size_t len) {
      const std::string_view part = s.substr(pos, len);
      if (part.find_first_not_of("0123456789") != std::string_view::npos)
        fail("bad clock '" + std::string(s) + "'");
      return static_cast<int>(integer(part, 0, 9999));
    };
    if (d.size() != 10 || d[4] != '-' || d[7] != '-')
      fail("bad date '" + std::string(d) + "': expected YYYY-MM-DD");
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
      fail("bad time '" + std::string(t) + "': expected hh:mm:ss");
    const CivilTime c{num(d, 0, 4), num(d, 5, 2), num(d, 8, 2), num(t, 0, 2), num(t, 3, 2), num(t, 6, 2)};
    const std::optional<OleDate> ole = toOleDate(c);
    if (!ole) fail("no such date and time '" + std::string(d) + " " + std::string(t) + "'");
    seams_.clock = *ole;
  }

  void draws(const std::vector<std::string_view>& w) {
    if (w.size() < 2) fail("missing word in 'draws'");
    std::vector<double> add;
    for (size_t i = 1; i < w.size(); ++i) {
      const double r = decimal(w[i]);
      if (!(r >= 0 && r < 1)) fail("bad draw '" + std::string(w[i]) + "': must lie in [0, 1)");
      add.push_back(r);
    }
    seams_.draws.insert(seams_.draws.end(), add.begin(), add.end());
  }

  void set(std::string_view name, std::string_view value) {
    Playfield& f = *field_;
    const IndexedName n = splitName(name);
    const auto checkIndex = [&](size_t size) {
      if (!n.index) fail("missing index in '" + std::string(name) + "'");
      if (*n.index >= size) fail("index out of range in '" + std::string(name) + "'");
    };
    if (!n.index && n.rest.empty()) {
      if (n.base == "direction") {
        f.direction = static_cast<int16_t>(integer(value, -32768, 32767));
        return;
      }
      if (n.base == "hscroll" || n.base == "vscroll") {
        const auto v = static_cast<int32_t>(
            integer(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        (n.base == "hscroll" ? f.hscroll : f.vscroll) = v;
        return;
      }
    }
    if (n.base == "struck" && n.rest.empty()) {
      checkIndex(f.struck.size());
      f.struck[*n.index] = static_cast<int16_t>(integer(value, -32768, 32767));
      return;
    }
    if (n.base == "imgLurro" && !n.index && (n.rest == "Left" || n.rest == "Top")) {
      (n.rest == "Left" ? f.imgLurro.Left : f.imgLurro.Top) = place(value);
      return;
    }
    if (n.base == "Picture1" && (n.rest == "Left" || n.rest == "Top" || n.rest == "Visible")) {
      checkIndex(1);
      PictureBox& spear = f.Picture1[0];
      if (n.rest == "Visible")
        spear.Visible = boolean(value);
      else
        (n.rest == "Left" ? spear.Left : spear.Top) = place(value);
      return;
    }
    if (n.base == "Label2" &&
        (n.rest == "Left" || n.rest == "Top" || n.rest == "Font.Size" || n.rest == "Visible")) {
      checkIndex(f.Label2.size());
      Label& jelly = f.Label2[*n.index];
      if (n.rest == "Visible") {
        jelly.Visible = boolean(value);
      } else if (n.rest == "Font.Size") {
        Points p;
        if (!Points::fromDouble(decimal(value), p) || p.units <= 0)
          fail("bad font size '" + std::string(value) + "'");
        jelly.setFontSize(p);
      } else {
        (n.rest == "Left" ? jelly.Left : jelly.Top) = place(value);
      }
      return;
    }
    fail("unknown name '" + std::string(name) + "'");
  }

  std::ostream& out_;
  ScriptedSeams seams_;
  std::unique_ptr<Playfield> field_;
  std::unique_ptr<Game> game_;
  bool quit_ = false;
};

}  // namespace

int runScenario(std::istream& in, std::ostream& out, std::ostream& err) {
  Runner runner(out);
  std::string text;
  for (long long number = 1; std::getline(in, text); ++number) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::vector<std::string_view> w = words(text);
    if (w.empty()) continue;
    try {
      runner.line(w);
    } catch (const ScenarioError& e) {
      out.flush();
      err << "line " << number << ": " << e.message << '\n';
      return 2;
    } catch (const NoDrawQueued& e) {
      out.flush();
      err << "line " << number << ": " << e.what() << '\n';
      return 2;
    }
  }
  out.flush();
  return 0;
}

}  // namespace pirunamo
