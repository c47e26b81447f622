// The Windows program's two timers as a player's game runs them, under Wine: the window opened on a
// new game for SECONDS (or until she is eaten), every tick's time taken as it ran, and the periods'
// median and 99th percentile printed for timMove (30 ms) and Timer1 (50 ms).
//   tick_periods FOLDER_OF_CUES SECONDS
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/system_seams.h"
#include "session/session.h"
#include "windows/field_window.h"
#include "windows/wave_voice.h"

namespace {

void report(const char* name, std::vector<double> times) {
  std::vector<double> gaps;
  for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
  if (gaps.empty()) return std::printf("%s: no ticks\n", name), void();
  std::sort(gaps.begin(), gaps.end());
  std::printf("%s: %zu periods, median %.2f ms, p99 %.2f ms\n", name, gaps.size(), gaps[gaps.size() / 2],
              gaps[gaps.size() * 99 / 100]);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const double seconds = std::stod(argv[2]);
  pirunamo::SystemClock clock;
  pirunamo::SystemRandom random;
  pirunamo::Session session(pirunamo::Session::Play{clock, random});
  pirunamo::win::WaveVoice voice(argv[1]);
  pirunamo::win::FieldWindow field(session, voice);
  std::vector<double> swim, swarm;
  double until = 0;
  field.onChanges = [&](const pirunamo::Changes& c) {
    const double now = pirunamo::win::FieldWindow::now();
    if (c.ticks & pirunamo::Changes::kSwim) swim.push_back(now);
    if (c.ticks & pirunamo::Changes::kSwarm) swarm.push_back(now);
    if (until == 0 && c.ticks) until = now + seconds * 1000;
    if ((until != 0 && now > until) || !session.field().Timer1.Enabled) PostQuitMessage(0);
  };
  if (!field.open(GetModuleHandleW(nullptr), SW_SHOWNOACTIVATE)) return 2;
  field.run();
  report("timMove", swim);
  report("Timer1", swarm);
  return 0;
}
