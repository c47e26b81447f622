// Any bytes through the reader that pirunamo-sim, --check and --replay share: as a scenario, as a
// recording for the window, and as a recording checked against the states written in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/check.h"
#include "tools/scenario.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (asksTooManyTicks(text)) return -1;  // not kept in the corpus either
  std::string error;
  (void)pirunamo::readRecording(text, error);  // runs it as pirunamo-sim does first
  std::ostringstream out, err;
  (void)pirunamo::checkRecording(text, out, err);
  return 0;
}
