// The page's module: one session of the game at a time behind C functions that page.js calls, each
// call's changes handed back as a JSON object whose fields are named here once, the frame painted
// for the canvas, and the cues checked and converted by sound/.
#include <emscripten.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame/frame.h"
#include "record/dump.h"
#include "rules/game.h"
#include "rules/system_seams.h"
#include "session/session.h"
#include "sound/cue_file.h"

namespace {

using pirunamo::Changes;
using pirunamo::Session;

// The session, the banner's view that its swarm tick scrolls, and the frame that paints them.
struct Page {
  pirunamo::frame::BannerView banner;
  std::unique_ptr<Session> session;
  std::unique_ptr<pirunamo::frame::Frame> frame;
  std::string replayed;  // the recording a replay plays, as the page gave it
};

pirunamo::SystemClock systemClock;
pirunamo::SystemRandom systemRandom;
Page page;
std::vector<uint8_t> pixels(pirunamo::frame::Frame::kBytes);
std::string answer;  // the text a function last returned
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
  page.replayed.clear();
  return begin(
      std::make_unique<Session>(Session::Play{systemClock, systemRandom, Session::Play::Record::InMemory}),
      nowMs);
}

// The one-line message a recording cannot be played back with, or "".
EMSCRIPTEN_KEEPALIVE const char* page_check(const char* bytes, int size) {
  return give(Session::check(std::string_view(bytes, static_cast<size_t>(size))).value_or(""));
}

// Plays a recording that passed page_check from nowMs: its changes, or {"error": why it could not start}.
EMSCRIPTEN_KEEPALIVE const char* page_replay(const char* bytes, int size, const char* name, double nowMs) {
  std::string text(bytes, static_cast<size_t>(size));
  std::unique_ptr<Session> replay;
  try {
    replay = std::make_unique<Session>(Session::PlayBack{name, {}, nullptr, text});
  } catch (const pirunamo::ScenarioError& e) {
    return give(Object().field("error", e.text()).done());
  }
  page.replayed = std::move(text);
  return begin(std::move(replay), nowMs);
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
EMSCRIPTEN_KEEPALIVE const char* page_recording() {
  return give(page.session->replaying() ? page.replayed : page.session->recording());
}

// The client area's RGBA pixels, painted now.
EMSCRIPTEN_KEEPALIVE const uint8_t* page_paint() {
  page.frame->paint(page.banner, page.session->widgets(), pixels);
  return pixels.data();
}

// A cue file's bytes, checked and converted; one that fails the check plays the beep. Returns 1 when
// the file itself plays.
EMSCRIPTEN_KEEPALIVE int page_load_cue(const char* name, const unsigned char* bytes, int size) {
  pirunamo::sound::CueLoad load =
      pirunamo::sound::cueFromBytes(std::span<const unsigned char>(bytes, static_cast<size_t>(size)));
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
