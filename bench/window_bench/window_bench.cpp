// Plays the game window (or an empty window repainting at the same rates) for a while, closes it and
// prints one JSON line: both timers' measured periods, CPU seconds per second, peak and private dirty
// memory, first frame, and when the window was closed (so the caller can time the end of the process).
//   window_bench game|hidden|empty|text SECONDS LAUNCHED_AT_NS
// hidden: the game, with its window hidden once the first frame is up (the rules run on, nothing is
// painted). text: the empty window showing the banner's words once in the game's fonts, which is
// what text alone costs in memory and start-up. LAUNCHED_AT_NS: CLOCK_REALTIME in ns just before the process
// was started (figures.py).
#include <sys/resource.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "rules/system_seams.h"
#include "sound/pulse/pulse_cues.h"
#include "window/app_setup.h"
#include "window/field_window.h"
#include "window/first_frame.h"
#include "window/qt_looks.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

struct Periods {
  std::vector<double> ms;
  SteadyClock::time_point last{};
  void tick() {
    const auto now = SteadyClock::now();
    if (last != SteadyClock::time_point{})
      ms.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  }
  double quantile(double q) {
    if (ms.empty()) return 0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  }
};

// All threads' time on a CPU, as the scheduler adds it up (not sampled at its ticks).
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

long long monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Memory that is this process's alone and written to: heap, caches, stacks.
double privateDirtyMiB() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  for (std::string line; std::getline(rollup, line);)
    if (line.rfind("Private_Dirty:", 0) == 0) return std::stod(line.substr(14)) / 1024.0;
  return -1;
}

double realtimeMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The comparison: a window of the same size that repaints on two timers of the same periods.
class EmptyWindow : public QWidget {
 public:
  EmptyWindow() {
    setFixedSize(pirunamo::window::kClientWidth, pirunamo::window::kClientHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (QTimer* t : {&swim, &swarm}) {
      t->setTimerType(Qt::PreciseTimer);
      connect(t, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }
    swim.start(30);
    swarm.start(50);
  }
  QTimer swim{this}, swarm{this};

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), pirunamo::window::kWindowColour); }
};

// Counts the window's repaints: each is one pass of painting and one flush to the display.
class FrameCounter : public QObject {
 public:
  int frames = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    frames += e->type() == QEvent::UpdateRequest;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: window_bench game|hidden|empty|text SECONDS LAUNCHED_AT_NS\n");
    return 2;
  }
  const bool hidden = std::string_view(argv[1]) == "hidden";
  const bool game = hidden || std::string_view(argv[1]) == "game";
  const int seconds = std::atoi(argv[2]);
  const double launchedMs = std::atof(argv[3]) / 1e6;

  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);

  pirunamo::SystemClock clock;
  pirunamo::SystemRandom random;
  pirunamo::sound::PulseCues sounds(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  std::unique_ptr<pirunamo::Session> session;
  std::unique_ptr<QWidget> window;
  QTimer *swim = nullptr, *swarm = nullptr;
  pirunamo::window::FieldWindow* field = nullptr;
  if (game) {
    pirunamo::window::setUpApplication();
    session = std::make_unique<pirunamo::Session>(pirunamo::Session::Play{clock, random});
    field = new pirunamo::window::FieldWindow(*session, sounds);
    window.reset(field);
  } else {
    auto* empty = new EmptyWindow;
    if (std::string_view(argv[1]) == "text") {
      pirunamo::window::setUpApplication();
      (new QLabel(QStringLiteral("ronvi falbu abcdefgh\n株式会社"), empty))->move(4, 260);
    }
    window.reset(empty);
    swim = &empty->swim;
    swarm = &empty->swarm;
  }

  FrameCounter frames;
  window->installEventFilter(&frames);
  Periods swimPeriods, swarmPeriods;
  if (swim) {
    QObject::connect(swim, &QTimer::timeout, [&] { swimPeriods.tick(); });
    QObject::connect(swarm, &QTimer::timeout, [&] { swarmPeriods.tick(); });
  }

  double firstFrameMs = -1;
  pirunamo::window::afterFirstFrame(*window, [&] {
    firstFrameMs = realtimeMs() - launchedMs;
    if (game) sounds.start();  // as the program does
    if (hidden) window->hide();
  });
  window->show();

  // The player: a key release every 0.4 s and a press on the open sea every 2 s. The jellyfish are
  // kept below the size that eats, so the game runs for the whole measurement.
  int step = 0;
  QTimer player;
  if (game) {
    QObject::connect(&player, &QTimer::timeout, [&] {
      QWindow* handle = field->windowHandle();
      static const int keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_K, Qt::Key_U};
      const int key = keys[step % 6];
      QKeyEvent press(QEvent::KeyPress, key, {}), release(QEvent::KeyRelease, key, {});
      press.setTimestamp(step * 400);
      release.setTimestamp(step * 400 + 100);
      QCoreApplication::sendEvent(handle, &press);
      QCoreApplication::sendEvent(handle, &release);
      if (step % 5 == 0) {
        const QPointF at(40 + (step * 37) % 300, 10 + (step * 13) % 100);
        QMouseEvent down(QEvent::MouseButtonPress, at, field->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         {});
        QMouseEvent up(QEvent::MouseButtonRelease, at, field->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                       {});
        QCoreApplication::sendEvent(handle, &down);
        QCoreApplication::sendEvent(handle, &up);
      }
      ++step;
    });
    field->onChanges = [&](const pirunamo::Changes& c) {
      if (c.ticks & pirunamo::Changes::kSwarm) swarmPeriods.tick();
      if (!(c.ticks & pirunamo::Changes::kSwim)) return;
      swimPeriods.tick();
      for (pirunamo::Label& jelly : field->field().Label2)
        if (jelly.FontSize() > pirunamo::Points::whole(56)) jelly.setFontSize(pirunamo::Points::whole(8));
    };
    player.start(400);
  }

  double cpuAtStart = 0;
  long long closedAtNs = 0;
  SteadyClock::time_point wallAtStart;
  QTimer::singleShot(1000, Qt::PreciseTimer, &app, [&] {  // measure from one second in, after start-up
    swimPeriods = {};
    swarmPeriods = {};
    frames.frames = 0;
    cpuAtStart = cpuSeconds();
    wallAtStart = SteadyClock::now();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, [&] {
      closedAtNs = monotonicNs();
      // As the close box does; a hidden window is past closing, so the loop is just left.
      if (hidden)
        QCoreApplication::quit();
      else
        window->close();
    });
  });
  app.exec();

  const double wall = std::chrono::duration<double>(SteadyClock::now() - wallAtStart).count();
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const bool stillPlaying = !game || (field->field().timMove.Enabled && field->field().Timer1.Enabled);
  std::printf(
      "{\"window\":\"%s\",\"seconds\":%.1f,\"timMove_median_ms\":%.3f,\"timMove_p99_ms\":%.3f,\"timMove_"
      "ticks\":%zu,"
      "\"Timer1_median_ms\":%.3f,\"Timer1_p99_ms\":%.3f,\"Timer1_ticks\":%zu,\"cpu_s_per_s\":%.4f,"
      "\"frames_per_s\":%.1f,\"peak_rss_mib\":%.1f,\"private_dirty_mib\":%.1f,\"first_frame_ms\":%.1f,"
      "\"closed_at_ns\":%lld,"
      "\"still_playing\":%s}\n",
      argv[1], wall, swimPeriods.quantile(0.5), swimPeriods.quantile(0.99), swimPeriods.ms.size() + 1,
      swarmPeriods.quantile(0.5), swarmPeriods.quantile(0.99), swarmPeriods.ms.size() + 1,
      (cpuSeconds() - cpuAtStart) / wall, frames.frames / wall, u.ru_maxrss / 1024.0, privateDirtyMiB(),
      firstFrameMs, closedAtNs, stillPlaying ? "true" : "false");
  std::fflush(stdout);
  return stillPlaying ? 0 : 1;
}
