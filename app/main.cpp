// ピルナモ！: creates the playfield window, runs Form_Load, and plays until the window closes.
#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>

#include "rules/system_seams.h"
#include "window/field_window.h"
#include "window/fonts.h"
#ifdef PIRUNAMO_HAVE_SOUND
#include "qt_sound_cues.h"
#else
#include "window/quiet_cues.h"
#endif

namespace {

// Qt aborts when it finds no display; say so plainly first.
bool haveDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
  if (!haveDisplay()) {
    std::fputs("pirunamo: no display to open the game window on (DISPLAY is not set)\n", stderr);
    return 2;
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  pirunamo::window::installFonts();

  pirunamo::SystemClock clock;
  pirunamo::SystemRandom random;
#ifdef PIRUNAMO_HAVE_SOUND
  pirunamo::QtSoundCues sounds(QCoreApplication::applicationDirPath());
#else
  pirunamo::window::QuietCues sounds;
#endif
  pirunamo::window::FieldWindow field(clock, random, sounds);
  field.show();
  return app.exec();
}
