// How long a cue takes from play() to its first sample at the sink: plays a tone that starts at full
// level, at uneven moments, while a recorder with 1 ms fragments listens to the sink's monitor and
// stamps every fragment as it arrives. Prints one JSON line.
//   cue_latency COUNT [busy]     busy: a spinning process keeps the other core fully loaded
// The sound server is the one PULSE_SERVER names, with its default sink's monitor as "cues.monitor".
#include <pulse/error.h>
#include <pulse/simple.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sound/pulse/pulse_cues.h"
#include "support/sound/wav_files.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr std::size_t kFragment = kRate / 100;  // 10 ms of mono samples, as a player-like recorder asks
constexpr double kLoud = 0.25;

struct Fragment {
  SteadyClock::time_point arrived;
  std::vector<int16_t> samples;
};

double ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 40;
  const bool busy = argc > 2 && std::string(argv[2]) == "busy";

  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("cue_latency." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  pirunamo::sound::wavfiles::writeFile(folder / "tone.wav",
                                       pirunamo::sound::wavfiles::toneWav({{1000, 150}}));

  const pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  attr.fragsize = uint32_t(kFragment * 2);
  int error = 0;
  pa_simple* recorder = pa_simple_new(nullptr, "cue_latency", PA_STREAM_RECORD, "cues.monitor", "recorder",
                                      &format, nullptr, &attr, &error);
  if (!recorder) {
    std::fprintf(stderr, "cue_latency: cannot record cues.monitor: %s\n", pa_strerror(error));
    return 2;
  }
  std::mutex lock;
  std::vector<Fragment> heard;
  std::atomic<bool> recording{true};
  std::thread listener([&] {
    while (recording) {
      Fragment f{{}, std::vector<int16_t>(kFragment)};
      if (pa_simple_read(recorder, f.samples.data(), f.samples.size() * 2, &error) < 0) break;
      f.arrived = SteadyClock::now();
      std::lock_guard l(lock);
      heard.push_back(std::move(f));
    }
  });

  pid_t spinner = -1;
  if (busy && (spinner = fork()) == 0) execlp("sh", "sh", "-c", "while :; do :; done", nullptr);

  pirunamo::sound::PulseCues cues(folder.string());
  cues.start();
  // Connected, and a first cue to wake the sink's monitor, which sends recorders nothing until a
  // stream has played.
  auto anyHeard = [&] {
    std::lock_guard l(lock);
    for (const Fragment& f : heard)
      for (int16_t v : f.samples)
        if (std::abs(v / 32768.0) >= kLoud) return true;
    return false;
  };
  for (int tries = 0; tries < 20 && !anyHeard(); ++tries) {
    cues.play("tone.wav");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  std::mt19937 uneven(7);
  std::vector<double> latencies;
  for (int i = 0; i < count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300 + uneven() % 400));
    std::size_t from;
    {
      std::lock_guard l(lock);
      from = heard.size();
    }
    const SteadyClock::time_point played = SteadyClock::now();
    cues.play("tone.wav");
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    std::lock_guard l(lock);
    for (std::size_t k = from; k < heard.size(); ++k) {
      const auto& s = heard[k].samples;
      const auto loud =
          std::find_if(s.begin(), s.end(), [](int16_t v) { return std::abs(v / 32768.0) >= kLoud; });
      if (loud == s.end()) continue;
      // The fragment arrived once its last sample was there; the first loud one reached the sink earlier.
      const auto after = std::chrono::duration<double>(double(s.end() - loud) / kRate);
      latencies.push_back(
          ms(heard[k].arrived - std::chrono::duration_cast<SteadyClock::duration>(after) - played));
      break;
    }
  }
  if (spinner > 0) {
    kill(spinner, SIGKILL);
    waitpid(spinner, nullptr, 0);
  }
  recording = false;
  listener.join();
  pa_simple_free(recorder);
  std::filesystem::remove_all(folder);

  std::sort(latencies.begin(), latencies.end());
  auto q = [&](double p) {
    return latencies.empty() ? -1.0 : latencies[std::size_t(p * double(latencies.size() - 1))];
  };
  std::printf(
      "{\"other_core\":\"%s\",\"cues\":%d,\"heard\":%zu,\"latency_ms_median\":%.1f,\"p95\":%.1f,\"max\":%.1f}"
      "\n",
      busy ? "busy" : "idle", count, latencies.size(), q(0.5), q(0.95), q(1.0));
  return latencies.size() == std::size_t(count) ? 0 : 1;
}
