// Figures for the rules: one swim tick, one swarm tick, one key release, one hour of play.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "rules/game.h"
#include "rules/system_seams.h"

// Every allocation of the process is counted, so a handler that allocates shows in its figure.
// The replaced new and delete pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gAllocations{0};
void* operator new(std::size_t n) {
  ++gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace pirunamo {
namespace {

struct Silent : SoundCues, BannerScroll {
  void play(std::string_view) override {}
  void scroll(int32_t, int32_t) override {}
};

struct Bench {
  Bench() : game(field, Seams{clock, random, silent, silent}) { game.Form_Load(); }
  // Keeps a game running: an ended one is started again, as the player would.
  void keepPlaying() {
    if (!field.timMove.Enabled) game.cmdRetry_Click();
  }
  Playfield field;
  SystemClock clock;
  SystemRandom random;
  Silent silent;
  Game game;
};

void reportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(gAllocations - before), benchmark::Counter::kAvgIterations);
}

void SwimTick(benchmark::State& state) {
  Bench b;
  int ticks = 0;
  const long long before = gAllocations;
  for (auto _ : state) {
    b.game.timMove_Timer();
    if (++ticks % 16 == 0) b.field.imgLurro.Move(2000, 1000);  // back to open water before an edge
  }
  reportAllocations(state, before);
}
BENCHMARK(SwimTick);

// A swim tick past the left edge: the turn draws a new direction with a reseed before every draw.
void SwimTickAtAnEdge(benchmark::State& state) {
  Bench b;
  const long long before = gAllocations;
  for (auto _ : state) {
    b.field.imgLurro.Move(-100, 1000);
    b.game.timMove_Timer();
  }
  reportAllocations(state, before);
}
BENCHMARK(SwimTickAtAnEdge);

void SwarmTick(benchmark::State& state) {
  Bench b;
  b.field.imgLurro.Move(-1e6, -1e6);  // out of reach: the game never ends
  const long long before = gAllocations;
  for (auto _ : state) b.game.Timer1_Timer();
  reportAllocations(state, before);
}
BENCHMARK(SwarmTick);

void KeyRelease(benchmark::State& state) {
  Bench b;
  const int16_t keys[] = {37, 38, 39, 40, 103, 105, 97, 99, 32};
  size_t k = 0;
  const long long before = gAllocations;
  for (auto _ : state) {
    b.game.Form_Keyup(keys[k++ % std::size(keys)], 0);
    b.game.Form_Mousedown(1, 0, 3000, 1000);
  }
  reportAllocations(state, before);
}
BENCHMARK(KeyRelease);

// An hour of play: 120,000 swim ticks and 72,000 swarm ticks in their time order, with a key
// release about every 0.4 s and a press about every 2 s.
void HourOfPlay(benchmark::State& state) {
  for (auto _ : state) {
    Bench b;
    std::mt19937 player(7);
    const int16_t keys[] = {37, 38, 39, 40, 103, 105, 97, 99, 101};
    for (int ms = 0; ms < 3'600'000; ms += 10) {
      if (ms % 30 == 0 && b.field.timMove.Enabled) b.game.timMove_Timer();
      if (ms % 50 == 0 && b.field.Timer1.Enabled) b.game.Timer1_Timer();
      if (ms % 400 == 0) b.game.Form_Keyup(keys[player() % std::size(keys)], 0);
      if (ms % 2000 == 0)
        b.game.Form_Mousedown(1, 0, static_cast<float>(player() % 5700), static_cast<float>(player() % 3500));
      b.keepPlaying();
    }
    benchmark::DoNotOptimize(b.field.direction);
  }
}
BENCHMARK(HourOfPlay)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pirunamo

BENCHMARK_MAIN();
