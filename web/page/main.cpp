// The page's module: one session of the game at a time behind C functions that page.js calls, the
// session's hooks handed back to the script, and the cues checked and converted by sound/.
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rules/system_seams.h"
#include "sound/cue_file.h"
#include "web/page/session.h"

EM_JS(void, pageCue, (const char* file), { Module["onCue"](UTF8ToString(file)); });
EM_JS(void, pageTitle, (const char* state), { Module["onTitle"](UTF8ToString(state)); });
EM_JS(void, pageSaid, (const char* line), { Module["onSaid"](UTF8ToString(line)); });

namespace {

using pirunamo::web::Session;

pirunamo::SystemClock systemClock;
pirunamo::SystemRandom systemRandom;
std::unique_ptr<Session> session;
std::vector<uint8_t> pixels(pirunamo::web::Frame::kBytes);
std::string answer;  // the text a function last returned
std::map<std::string, pirunamo::sound::Cue, std::less<>> cues;

Session::Hooks hooks() {
  Session::Hooks h;
  h.cue = [](std::string_view file) { pageCue(std::string(file).c_str()); };
  h.title = [](std::string_view state) { pageTitle(std::string(state).c_str()); };
  h.said = [](const std::string& line) { pageSaid(line.c_str()); };
  return h;
}

const char* give(std::string text) {
  answer = std::move(text);
  return answer.c_str();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void page_new_game(double nowMs) {
  session.reset();
  session = std::make_unique<Session>(systemClock, systemRandom, hooks(), nowMs);
}

// The one-line message a recording cannot be played back with, or "".
EMSCRIPTEN_KEEPALIVE const char* page_check(const char* bytes, int size) {
  return give(Session::check(std::string_view(bytes, static_cast<size_t>(size))).value_or(""));
}

// Plays a recording that passed page_check from nowMs; "" or why it could not start.
EMSCRIPTEN_KEEPALIVE const char* page_replay(const char* bytes, int size, const char* name, double nowMs) {
  try {
    auto replay = std::make_unique<Session>(std::string(bytes, static_cast<size_t>(size)), name, hooks(), nowMs);
    session = std::move(replay);
  } catch (const pirunamo::ScenarioError& e) {
    return give(e.text());
  }
  return give("");
}

EMSCRIPTEN_KEEPALIVE int page_advance(double nowMs) { return session->advance(nowMs); }
EMSCRIPTEN_KEEPALIVE double page_next_due() { return session->nextDueMs(); }
EMSCRIPTEN_KEEPALIVE void page_key_down(const char* code) { session->keyDown(code); }
EMSCRIPTEN_KEEPALIVE void page_key_up(const char* code, int numLock) { session->keyUp(code, numLock != 0); }

// kind: 0 down, 1 move, 2 up.
EMSCRIPTEN_KEEPALIVE void page_pointer(int kind, double x, double y, int button) {
  if (kind == 0) session->pointerDown(x, y, button);
  if (kind == 1) session->pointerMove(x, y);
  if (kind == 2) session->pointerUp(x, y, button);
}

// "tip\tx\ty\twidth\theight\tpointer picture\thotX\thotY"; the tip is empty where there is none.
EMSCRIPTEN_KEEPALIVE const char* page_hover(double x, double y) {
  const pirunamo::layout::Hover h = session->hoverAt(x, y);
  const pirunamo::layout::PointerLook& p = pirunamo::layout::pointerLook(h.pointer);
  return give(std::string(h.tip) + '\t' + std::to_string(h.area.x) + '\t' + std::to_string(h.area.y) + '\t' +
              std::to_string(h.area.width) + '\t' + std::to_string(h.area.height) + '\t' + std::string(p.picture) +
              '\t' + std::to_string(p.hotX) + '\t' + std::to_string(p.hotY));
}

EMSCRIPTEN_KEEPALIVE const char* page_state() { return give(session->state()); }
EMSCRIPTEN_KEEPALIVE const char* page_recording() { return give(session->recording()); }
EMSCRIPTEN_KEEPALIVE const char* page_final_state() { return give(session->finalState()); }
EMSCRIPTEN_KEEPALIVE const char* page_failure() { return give(session->failure()); }

// 1 changed since the last paint, 2 unloaded by 終わる, 4 replaying, 8 the replay has ended, 16 the
// game has stopped on a fault; the replay's status times 32.
EMSCRIPTEN_KEEPALIVE int page_flags() {
  return (session->changed() ? 1 : 0) | (session->unloaded() ? 2 : 0) | (session->replaying() ? 4 : 0) |
         (session->replayEnded() ? 8 : 0) | (session->failed() ? 16 : 0) | session->replayStatus() * 32;
}

// The client area's RGBA pixels, painted now.
EMSCRIPTEN_KEEPALIVE const uint8_t* page_paint() {
  session->paint(pixels);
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
