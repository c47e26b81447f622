// Any bytes through the reader that pirunamo-sim, --check and --replay share: as a scenario, as a
// recording checked against the states written in it, and as a recording played back at the
// timers' pace through the session's replay, as every front end plays one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "session/session.h"
#include "sim/scenario_run.h"
#include "support/play/no_banner.h"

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

// The replay every front end plays: the session's, advanced as a front end's clock would.
void replayPaced(std::string_view text) {
  pirunamo::NoBanner banner;
  try {
    pirunamo::Session replay(pirunamo::Session::PlayBack{"the input", {}, nullptr, std::string(text)});
    replay.start(0, banner);
    for (double ms = 0; !replay.replayEnded() && !replay.failed(); ms += 17) replay.advance(ms);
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
