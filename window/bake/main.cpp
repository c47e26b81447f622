// Bakes the page's sheets with the window's own Qt, fonts and style:
//   pirunamo-bake FOLDER
// Run on the offscreen platform with the game's fonts installed.
#include <QApplication>
#include <cstdio>

#include "bake.h"
#include "window/app_setup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: pirunamo-bake FOLDER\n", stderr);
    return 2;
  }
  pirunamo::window::setUpApplication();
  const std::filesystem::path folder = argv[1];
  return pirunamo::bake::bakeText(folder) && pirunamo::bake::bakeWidgets(folder) ? 0 : 1;
}
