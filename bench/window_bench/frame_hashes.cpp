// Prints a hash of the screen after each step of the scripted game, so that two builds can be shown
// to put the same picture on screen, pixel for pixel:
//   QT_QPA_PLATFORM=offscreen frame_hashes [STEPS [FOLDER]] > hashes.txt
// FOLDER: where to save each step's screen as NNNN.png as well.
#include <QApplication>
#include <cstdio>

#include "window/app_setup.h"
#include "window/testing/scripted_game.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int steps = argc > 1 ? std::atoi(argv[1]) : 3000;
  pirunamo::window::setUpApplication();
  pirunamo::window::ScriptedGame game;
  for (int n = 1; n <= steps; ++n) {
    const QString what = game.step();
    const QImage screen = game.screen();
    if (argc > 2) screen.save(QStringLiteral("%1/%2.png").arg(argv[2]).arg(n, 4, 10, QLatin1Char('0')));
    std::printf("%d %s %s\n", n, qPrintable(what), pirunamo::window::ScriptedGame::hash(screen).constData());
  }
  return 0;
}
