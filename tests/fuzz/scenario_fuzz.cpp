// Any bytes through the reader that pirunamo-sim, --check and --replay share: as a scenario, as a
// recording checked against the states written in it, and as a recording played back at the
// timers' pace through the same playback and dispatch as the window's replay.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "play/check_run.h"
#include "play/dispatch.h"
#include "play/playback.h"
#include "record/check.h"
#include "sim/scenario_run.h"

namespace {

// `swim N` and `swarm N` only repeat a tick, so a few huge counts would spend the whole run on one
// input: inputs asking for more ticks than this in all are passed over.
constexpr long long kMostTicks = 20000;

bool asksTooManyTicks(std::string_view text) {
  long long ticks = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const std::string line(text.substr(at, end - at));
    at = end + 1;
    std::istringstream words(line);
    std::string command, count;
    if (!(words >> command >> count) || (command != "swim" && command != "swarm")) continue;
    ticks += std::clamp(std::strtoll(count.c_str(), nullptr, 10), 0LL, kMostTicks + 1);
    if (ticks > kMostTicks) return true;
  }
  return false;
}

// The window as a replay drives it: each handler through dispatch(), each dump held to its state.
class WindowLike final : public pirunamo::Playback::Target {
 public:
  explicit WindowLike(pirunamo::ScriptedSeams& seams) : seams_(seams) {
    game_ = std::make_unique<pirunamo::Game>(field_, seams_.seams());
  }
  void run(const pirunamo::HandlerCall& call) override { dispatch(*game_, call); }
  const pirunamo::Playfield& field() const override { return field_; }
  void dump(const pirunamo::Command& c) override { (void)departure(c, field_, seams_); }

 private:
  pirunamo::ScriptedSeams& seams_;
  pirunamo::Playfield field_;
  std::unique_ptr<pirunamo::Game> game_;
};

void replayPaced(std::string_view text) {
  pirunamo::LineSource lines(text);
  pirunamo::ScenarioReader reader(lines, pirunamo::ScenarioReader::Mode::Recording, "the input");
  pirunamo::ScriptedSeams seams;
  pirunamo::Playback playback(reader, seams);
  try {
    if (!playback.readToLoad()) return;
    WindowLike window(seams);  // built after what comes before `load`, as the window is
    playback.load(window);
    for (double ms = 0; playback.advance(ms, window); ms += 17) {
    }
  } catch (const pirunamo::ScenarioError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (asksTooManyTicks(text)) return -1;  // not kept in the corpus either
  std::ostringstream out, err;
  {
    pirunamo::LineSource lines(text);
    (void)pirunamo::runScenario(lines, out, err, "the input");
  }
  {
    pirunamo::LineSource lines(text);
    (void)pirunamo::checkRecording(lines, out, err, "the input");
  }
  replayPaced(text);
  return 0;
}
