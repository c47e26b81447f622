// The page's module: one session of the game at a time behind C functions that page.js calls, each
// call's changes handed back as a JSON object whose fields are named here once, the frame painted
// for the canvas, and the cues checked and converted by sound/. The checker's worker (checker.js)
// runs the same module to check a recording as it reads it.
#include <emscripten.h>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "record/dump.h"
#include "record/text.h"
#include "rules/game.h"
#include "rules/system_seams.h"
#include "session/session.h"
#include "sound/cue_file.h"

// Up to most bytes of the recording the worker checks, read into `to`: how many, 0 at its end, -1 when
// it could not be read (checker.js).
EM_JS(int, page_read, (char* to, int most), { return Module.pageRead(to, most); });

namespace {

using pirunamo::Changes;
using pirunamo::Session;

// The session, the banner's view that its swarm tick scrolls, and the frame that paints them.
struct Page {
  pirunamo::frame::BannerView banner;
  std::unique_ptr<Session> session;
  std::unique_ptr<pirunamo::frame::Frame> frame;
  // The recording a replay plays, the one copy of it: read from while it plays, and saved as it is.
  // Held by pointer, since the replay reads from where its characters lie.
  std::unique_ptr<std::string> replayed, incoming;
  bool resultShown = false;  // the game's result shows on the field, and the page has been told
};

pirunamo::SystemClock systemClock;
pirunamo::SystemRandom systemRandom;
Page page;
std::vector<uint8_t> pixels(pirunamo::frame::Frame::kBytes);
std::vector<int32_t> changed;  // the rectangles the last paint painted
std::string answer;            // the text a function last returned
std::map<std::string, pirunamo::sound::Cue, std::less<>> cues;

const char* give(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

// A JSON object for the script, written field by field.
class Object {
 public:
  Object& field(std::string_view name, std::string_view text) {
    key(name);
    quote(text);
    return *this;
  }
  Object& field(std::string_view name, bool on) {
    key(name);
    out_ += on ? "true" : "false";
    return *this;
  }
  Object& field(std::string_view name, int number) {
    key(name);
    out_ += std::to_string(number);
    return *this;
  }
  Object& field(std::string_view name, std::span<const std::string> texts) {
    key(name);
    out_ += '[';
    for (const std::string& t : texts) {
      if (&t != texts.data()) out_ += ',';
      quote(t);
    }
    out_ += ']';
    return *this;
  }
  std::string done() { return out_ + '}'; }

 private:
  void key(std::string_view name) {
    if (out_.size() > 1) out_ += ',';
    quote(name);
    out_ += ':';
  }
  void quote(std::string_view text) { out_ += pirunamo::jsonString(text); }
  std::string out_ = "{";
};

// A call's changes as the script reads them; fields that say nothing are left out.
const char* give(const Changes& c) {
  Object o;
  if (c.shown) o.field("shown", true);
  if (c.ticks & Changes::kSwim) o.field("swim", true);
  if (c.ticks & Changes::kSwarm) o.field("swarm", true);
  if (!c.cue.empty()) o.field("cue", c.cue);
  if (!c.title.empty()) o.field("title", c.title);
  if (!c.said.empty()) o.field("said", c.said);
  if (!c.finalState.empty()) o.field("finalState", c.finalState);
  if (c.ended) o.field("ended", true);
  if (c.stopped) o.field("stopped", page.session->failure());
  if (c.replayEnded) {
    constexpr std::string_view kHow[] = {"asRecorded", "departed", "stopped"};
    o.field("replayEnded", kHow[page.session->replayStatus()]);
  }
  // The result, once as it comes up, for the page's status line: won when every jellyfish was struck.
  const pirunamo::Playfield& f = page.session->model();
  if (f.lblLabel1.Visible && !page.resultShown) {
    const bool won = std::count(f.struck.begin(), f.struck.end(), 1) == std::ssize(f.struck);
    o.field("result", std::string_view(won ? "won" : "lost"));
    o.field("resultWords", f.lblLabel1.Caption);
    o.field("resultTime", f.lblTime.Caption);
  }
  page.resultShown = f.lblLabel1.Visible;
  return give(o.done());
}

// A browser's button number (0 left, 1 middle, 2 right) as the session names it.
pirunamo::MouseButton mouseButton(int button) {
  using pirunamo::MouseButton;
  return button == 0   ? MouseButton::Left
         : button == 1 ? MouseButton::Middle
         : button == 2 ? MouseButton::Right
                       : MouseButton::Other;
}

const char* begin(std::unique_ptr<Session> session, double nowMs) {
  page.frame.reset();
  page.session = std::move(session);
  page.banner = {};
  page.frame = std::make_unique<pirunamo::frame::Frame>(page.session->field(), page.session->credit());
  return give(page.session->start(nowMs, page.banner));
}

}  // namespace

extern "C" {

// What the page is built around: the field's size, the window's title, the cues' names.
EMSCRIPTEN_KEEPALIVE const char* page_facts() {
  const std::string cues[] = {std::string(pirunamo::kPickUpCue), std::string(pirunamo::kStrikeCue)};
  return give(Object()
                  .field("width", pirunamo::frame::Frame::kWidth)
                  .field("height", pirunamo::frame::Frame::kHeight)
                  .field("title", pirunamo::layout::kTitle)
                  .field("cues", std::span<const std::string>(cues))
                  .done());
}

EMSCRIPTEN_KEEPALIVE const char* page_new_game(double nowMs) {
  const char* changes = begin(
      std::make_unique<Session>(Session::Play{systemClock, systemRandom, Session::Play::Record::InMemory}),
      nowMs);
  page.replayed.reset();
  return changes;
}

// The worker's check of a recording, read through the script's Module.pageRead(to, most) as it goes:
// the one-line message it cannot be played back with, or "".
EMSCRIPTEN_KEEPALIVE const char* page_check_read() {
  pirunamo::LineSource lines([](std::span<char> to, std::string& failure) -> size_t {
    const int got = page_read(to.data(), static_cast<int>(to.size()));
    if (got < 0) failure = "it could not be read";
    return got < 0 ? 0 : static_cast<size_t>(got);
  });
  try {
    return give(Session::check(lines).value_or(""));
  } catch (const std::exception& e) {
    return give(std::string("the recording could not be checked: ") + e.what());
  }
}

// Room in the module for a recording of size bytes, which the script copies in before page_replay:
// null when there is no room for it.
EMSCRIPTEN_KEEPALIVE char* page_replay_text(double size) {
  page.incoming.reset();
  try {
    page.incoming = std::make_unique<std::string>(static_cast<size_t>(size), '\0');
  } catch (const std::exception&) {
    return nullptr;
  }
  return page.incoming->data();
}

// Plays the recording page_replay_text holds, once it has passed the check, from nowMs: its changes,
// or {"error": why it could not start}. name: how messages call it, escaped as they show words.
EMSCRIPTEN_KEEPALIVE const char* page_replay(const char* name, double nowMs) {
  std::unique_ptr<std::string> text = std::move(page.incoming);
  std::unique_ptr<Session> replay;
  try {
    if (!text) throw pirunamo::ScenarioError{0, "no recording was given"};
    replay = std::make_unique<Session>(Session::PlayBack{
        pirunamo::shown(name, 4096), {}, std::make_unique<pirunamo::LineSource>(*text), {}});
  } catch (const pirunamo::ScenarioError& e) {
    return give(Object().field("error", e.text()).done());
  } catch (const std::exception& e) {
    return give(Object().field("error", std::string("the replay could not start: ") + e.what()).done());
  }
  const char* changes = begin(std::move(replay), nowMs);
  page.replayed = std::move(text);
  return changes;
}

EMSCRIPTEN_KEEPALIVE const char* page_advance(double nowMs) { return give(page.session->advance(nowMs)); }
EMSCRIPTEN_KEEPALIVE double page_next_due() { return page.session->nextDueMs(); }
EMSCRIPTEN_KEEPALIVE const char* page_key_down(const char* code) { return give(page.session->keyDown(code)); }
EMSCRIPTEN_KEEPALIVE const char* page_key_up(const char* code, int numLock) {
  return give(page.session->keyUp(std::string_view(code), numLock != 0));
}

// The pointer in the field's pixels, with a browser's button number.
EMSCRIPTEN_KEEPALIVE const char* page_pointer_down(double x, double y, int button) {
  return give(page.session->pointerDown(x, y, mouseButton(button)));
}
EMSCRIPTEN_KEEPALIVE const char* page_pointer_move(double x, double y) {
  return give(page.session->pointerMove(x, y));
}
EMSCRIPTEN_KEEPALIVE const char* page_pointer_up(double x, double y, int button) {
  return give(page.session->pointerUp(x, y, mouseButton(button)));
}

// What lies under the resting pointer: the tip and the area it belongs to, the pointer's picture and
// its hotspot.
EMSCRIPTEN_KEEPALIVE const char* page_hover(double x, double y) {
  const pirunamo::layout::Hover h = page.session->hoverAt(x, y);
  const pirunamo::layout::PointerLook& p = pirunamo::layout::pointerLook(h.pointer);
  return give(Object()
                  .field("tip", h.tip)
                  .field("x", h.area.x)
                  .field("y", h.area.y)
                  .field("width", h.area.width)
                  .field("height", h.area.height)
                  .field("pointer", p.picture)
                  .field("hotX", p.hotX)
                  .field("hotY", p.hotY)
                  .done());
}

EMSCRIPTEN_KEEPALIVE const char* page_state() { return give(page.session->state()); }
// A replay's recording is given from where it lies, never copied.
EMSCRIPTEN_KEEPALIVE const char* page_recording() {
  return page.replayed ? page.replayed->c_str() : give(page.session->recording());
}

// Paints what changed since the last paint into the client area's RGBA pixels and gives back how many
// rectangles it painted; page_changed() holds them, x, y, width and height each.
EMSCRIPTEN_KEEPALIVE int page_paint() {
  changed.clear();
  for (const pirunamo::layout::PixelRect& r :
       page.frame->paintChanges(page.banner, page.session->widgets(), pixels))
    changed.insert(changed.end(), {r.x, r.y, r.width, r.height});
  return static_cast<int>(changed.size() / 4);
}
EMSCRIPTEN_KEEPALIVE const int32_t* page_changed() { return changed.data(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* page_pixels() { return pixels.data(); }

// A cue file's bytes, checked and converted; one that fails the check plays the beep. Returns 1 when
// the file itself plays.
EMSCRIPTEN_KEEPALIVE int page_load_cue(const char* name, const unsigned char* bytes, int size) {
  pirunamo::sound::CueLoad load;
  try {
    load = pirunamo::sound::cueFromBytes(std::span<const unsigned char>(bytes, static_cast<size_t>(size)));
  } catch (const std::exception&) {
    load = {};  // no room to convert it: the beep
  }
  const bool plays = load.cue.has_value();
  cues[name] = plays ? std::move(*load.cue) : pirunamo::sound::fallbackBeep();
  return plays ? 1 : 0;
}

// A cue's samples in the stream's format (44.1 kHz, stereo, 16-bit, interleaved): null if unknown.
EMSCRIPTEN_KEEPALIVE const int16_t* page_cue_samples(const char* name) {
  const auto found = cues.find(std::string_view(name));
  return found == cues.end() ? nullptr : found->second.samples.data();
}
EMSCRIPTEN_KEEPALIVE int page_cue_frames(const char* name) {
  const auto found = cues.find(std::string_view(name));
  return found == cues.end() ? 0 : static_cast<int>(found->second.frames());
}

}  // extern "C"
