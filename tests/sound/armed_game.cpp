// The game as the program runs it, cues and all, with a player who takes orders from standard input:
//   hold N     keep the mermaid next to the sinking spear for the next N swim ticks: a pick-up cue on
//              each of them (the jellyfish are kept too small to be struck or to eat her)
//   cue FILE   play one cue straight through the sound layer
//   close      close the window, as its close box does
// Prints "first frame" once the window is up, "closing NS" (CLOCK_MONOTONIC) just before it closes,
// and at the end "ticks N median MS p99 MS max MS" of the swim timer's periods.
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "rules/system_seams.h"
#include "sound/pulse/pulse_cues.h"
#include "window/app_setup.h"
#include "window/field_window.h"
#include "window/first_frame.h"

namespace {

using namespace pirunamo;

// A spot in open water: she is put there and the spear just above her hand, so that the next spear
// step finds her next to it wherever the tick then moves her.
constexpr float kHerLeft = 2000, kHerTop = 1500;
constexpr float kSpearLeft = kHerLeft + 100, kSpearTop = kHerTop + 200 - 30;
constexpr float kSpearAtRest = 3600;

long long monotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  window::setUpApplication();
  SystemClock clock;
  SystemRandom random;
  // The cues come from the folder given as the only argument, or from beside this program.
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath();
  sound::PulseCues sounds(QFile::encodeName(folder).toStdString());
  Session session{Session::Play{clock, random}};
  window::FieldWindow field(session, sounds);
  window::afterFirstFrame(field, [&] {
    sounds.start();
    std::printf("first frame\n");
    std::fflush(stdout);
  });

  int holdTicks = 0;
  std::vector<double> periods;
  std::chrono::steady_clock::time_point last{};
  // At the end of each swim tick, once the window has shown it.
  field.onChanges = [&](const Changes& c) {
    if (!(c.ticks & Changes::kSwim)) return;
    const auto now = std::chrono::steady_clock::now();
    if (last != std::chrono::steady_clock::time_point{})
      periods.push_back(std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    Playfield& f = field.field();
    for (Label& jelly : f.Label2)
      if (jelly.FontSize() > Points::whole(16)) jelly.setFontSize(Points::whole(8));
    if (holdTicks > 0) {
      --holdTicks;
      f.imgLurro.Move(kHerLeft, kHerTop);
      f.Picture1[0].Move(kSpearLeft, kSpearTop);
    } else if (f.Picture1[0].Top < kSpearAtRest) {
      f.Picture1[0].Move(kSpearLeft, kSpearAtRest);  // out of her reach, so the hold ends here
    }
  };

  QSocketNotifier orders(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&orders, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      orders.setEnabled(false);
      return;
    }
    pending.append(buffer, std::size_t(n));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      const std::string line = pending.substr(0, end);
      if (line.rfind("hold ", 0) == 0) {
        holdTicks = std::stoi(line.substr(5));
      } else if (line.rfind("cue ", 0) == 0) {
        sounds.play(line.substr(4));
      } else if (line == "close") {
        std::printf("closing %lld\n", monotonicNs());
        std::fflush(stdout);
        field.close();
      }
    }
  });

  field.show();
  const int status = app.exec();
  std::sort(periods.begin(), periods.end());
  auto at = [&](double q) {
    return periods.empty() ? 0.0 : periods[std::size_t(q * double(periods.size() - 1))];
  };
  std::printf("ticks %zu median %.2f p99 %.2f max %.2f\n", periods.size(), at(0.5), at(0.99), at(1.0));
  return status;
}
