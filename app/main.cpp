// ピルナモ！: creates the playfield window, runs Form_Load, and plays until the window closes.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <variant>

#include "app/command_line.h"
#include "app/replay.h"
#include "rules/system_seams.h"
#include "window/app_setup.h"
#include "window/field_window.h"
#include "window/first_frame.h"
#include "window/quit_signals.h"
#include "window/recorder.h"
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

// The cues lie beside the executable in the build tree and in unpacked copies; an installed game
// keeps them in its data folder, at a path relative to the executable that the build computed.
QString cueFolder() {
  const QDir beside(QCoreApplication::applicationDirPath());
  if (beside.exists(QStringLiteral("ei.wav")) || beside.exists(QStringLiteral("kurage.wav")))
    return beside.path();
  return QDir::cleanPath(beside.filePath(QStringLiteral(PIRUNAMO_DATA_FROM_EXE)));
}

// A recording to play back, read whole and checked as pirunamo-sim reads it; one line and nothing
// when it cannot be.
std::optional<std::vector<pirunamo::RecordedCommand>> readRecordingFile(const std::string& path) {
  std::string error;
  const std::optional<std::string> text = pirunamo::readScenarioFile(path, error);
  if (!text) {
    std::fprintf(stderr, "pirunamo: %s\n", error.c_str());
    return std::nullopt;
  }
  auto commands = pirunamo::readRecording(*text, error);
  if (!commands) std::fprintf(stderr, "pirunamo: cannot replay %s: %s\n", path.c_str(), error.c_str());
  return commands;
}

}  // namespace

int main(int argc, char** argv) {
  const auto command = pirunamo::app::readCommandLine(argc, argv);
  if (const int* status = std::get_if<int>(&command)) return *status;
  const pirunamo::app::PlayOptions& options = std::get<pirunamo::app::PlayOptions>(command);
  std::optional<std::vector<pirunamo::RecordedCommand>> recording;
  if (!options.replayFrom.empty() && !(recording = readRecordingFile(options.replayFrom))) return 2;
  std::optional<pirunamo::window::RecordTarget> recordTo;
  if (!options.recordTo.empty() && !(recordTo = pirunamo::window::RecordTarget::choose(options.recordTo)))
    return 2;
  if (!haveDisplay()) {
    std::fputs("pirunamo: no display to open the game window on (DISPLAY is not set)\n", stderr);
    return 2;
  }
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
  const QtMessageHandler standard = qInstallMessageHandler(startupMessages);
  QApplication app(argc, argv);
  qInstallMessageHandler(standard);
  QGuiApplication::setApplicationName(QStringLiteral("pirunamo"));
  QGuiApplication::setApplicationVersion(QStringLiteral(PIRUNAMO_VERSION));
  // The name of the installed desktop entry, so that Wayland compositors find its icon and name.
  QGuiApplication::setDesktopFileName(QStringLiteral(PIRUNAMO_APP_ID));
  pirunamo::window::setUpApplication();

  pirunamo::SystemClock clock;
  pirunamo::SystemRandom random;
  pirunamo::sound::PulseCues sounds(QFile::encodeName(cueFolder()).toStdString());
  // The seams the window plays through: the real ones, a replay's, or a recorder's around the real.
  pirunamo::Clock* clockSeam = &clock;
  pirunamo::RandomSource* randomSeam = &random;
  pirunamo::SoundCues* soundSeam = &sounds;
  pirunamo::window::HandlerLog* log = nullptr;
  std::optional<pirunamo::app::Replay> replay;
  std::optional<pirunamo::window::Recorder> recorder;
  if (recording) {
    replay.emplace(std::move(*recording), sounds);
    clockSeam = &replay->seams;
    randomSeam = &replay->seams;
    soundSeam = &*replay;
    log = &*replay;
  }
  if (recordTo) {
    recorder.emplace(std::move(*recordTo), clock, random, sounds);
    clockSeam = &*recorder;
    randomSeam = &*recorder;
    soundSeam = &*recorder;
    log = &*recorder;
  }
  pirunamo::window::FieldWindow field(*clockSeam, *randomSeam, *soundSeam, log);
  pirunamo::window::afterFirstFrame(field, [&] {
    sounds.start();
    if (replay) replay->start(field);
  });
  // The recording is written between ticks, once a second, so that no tick waits on the disk.
  QTimer writeRecording;
  if (recorder) {
    QObject::connect(&writeRecording, &QTimer::timeout, [&] { recorder->flush(); });
    writeRecording.start(1000);
  }
  field.show();
  // A signal closes the window as its close box does; a lost display still gets the recording's end.
  pirunamo::window::QuitSignals quitSignals(field);
  pirunamo::window::OnLostDisplay lostDisplay([&] {
    if (recorder) recorder->finish(field.field());
  });
  const int status = app.exec();
  if (recorder) recorder->finish(field.field());
  quitSignals.endAsSignalled();
  return status;
}
