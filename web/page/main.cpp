// The page's module: one session of the game at a time behind C functions that page.js calls, each
// call's changes handed back as a JSON object whose fields are named here once, the frame painted
// for the canvas, and the cues checked and converted by sound/.
#include <emscripten.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "rules/game.h"
#include "rules/system_seams.h"
#include "session/session.h"
#include "sound/cue_file.h"

namespace {

using pirunamo::Changes;
using pirunamo::Session;
using Json = nlohmann::json;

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

// A call's changes as the script reads them; fields that say nothing are left out.
const char* give(const Changes& c) {
  Json j = Json::object();
  if (c.shown) j["shown"] = true;
  if (c.ticks & Changes::kSwim) j["swim"] = true;
  if (c.ticks & Changes::kSwarm) j["swarm"] = true;
  if (!c.cue.empty()) j["cue"] = c.cue;
  if (!c.title.empty()) j["title"] = c.title;
  if (!c.said.empty()) j["said"] = c.said;
  if (!c.finalState.empty()) j["finalState"] = c.finalState;
  if (c.ended) j["ended"] = true;
  if (c.stopped) j["stopped"] = page.session->failure();
  if (c.replayEnded) {
    constexpr const char* kHow[] = {"asRecorded", "departed", "stopped"};
    j["replayEnded"] = kHow[page.session->replayStatus()];
  }
  return give(j.dump());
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
  return give(Json{{"width", pirunamo::frame::Frame::kWidth},
                   {"height", pirunamo::frame::Frame::kHeight},
                   {"title", std::string(pirunamo::layout::kTitle)},
                   {"cues", {std::string(pirunamo::kPickUpCue), std::string(pirunamo::kStrikeCue)}}}
                  .dump());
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
    return give(Json{{"error", e.text()}}.dump());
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

// What lies under the resting pointer: {"tip", "area": [x, y, width, height], "pointer", "hotX", "hotY"}.
EMSCRIPTEN_KEEPALIVE const char* page_hover(double x, double y) {
  const pirunamo::layout::Hover h = page.session->hoverAt(x, y);
  const pirunamo::layout::PointerLook& p = pirunamo::layout::pointerLook(h.pointer);
  return give(Json{
      {"tip", std::string(h.tip)},
      {"area", {h.area.x, h.area.y, h.area.width, h.area.height}},
      {"pointer", std::string(p.picture)},
      {"hotX", p.hotX},
      {"hotY",
       p.hotY}}.dump());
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
