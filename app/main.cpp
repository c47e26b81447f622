// ピルナモ！: creates the playfield window, runs Form_Load, and plays until the window closes.
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

#include "rules/system_seams.h"
#include "window/app_setup.h"
#include "window/field_window.h"
#include "window/first_frame.h"
#include "window/sound/pulse_cues.h"

namespace {

bool haveDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && *platform) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// While Qt looks for a display it aborts when none answers; say why in one line instead.
QString whyNoDisplay;
void startupMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    if (whyNoDisplay.isEmpty() && message.contains(QLatin1String("display"), Qt::CaseInsensitive))
      whyNoDisplay = message;
    return;
  }
  std::fprintf(stderr, "pirunamo: cannot open the game window: %s\n",
               qPrintable(whyNoDisplay.isEmpty() ? message.section('\n', 0, 0) : whyNoDisplay));
  std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (!haveDisplay()) {
    std::fputs("pirunamo: no display to open the game window on (DISPLAY is not set)\n", stderr);
    return 2;
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  const QtMessageHandler standard = qInstallMessageHandler(startupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(standard);
  pirunamo::window::setUpApplication();

  pirunamo::SystemClock clock;
  pirunamo::SystemRandom random;
  pirunamo::sound::PulseCues sounds(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
  pirunamo::window::FieldWindow field(clock, random, sounds);
  pirunamo::window::afterFirstFrame(field, [&sounds] { sounds.start(); });
  field.show();
  return app.exec();
}
