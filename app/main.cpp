// ピルナモ！: creates the playfield window, runs Form_Load, and plays until the window closes.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/record_target.h"
#include "record/text.h"
#include "rules/system_seams.h"
#include "session/command_line.h"
#include "session/replay_file.h"
#include "session/session.h"
#include "sound/pulse/pulse_cues.h"
#include "window/app_setup.h"
#include "window/field_window.h"
#include "window/first_frame.h"
#include "window/quit_signals.h"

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

// A recording to play back, read as pirunamo::replayFile() says: what can be read only once (a FIFO,
// a pipe, a device) is read as it plays, within the reader's limits. Null, after one line, when it
// cannot be had.
std::unique_ptr<pirunamo::Session> replaySession(const std::string& path, std::FILE*& file) {
  file = pirunamo::openToRead(path, "pirunamo");
  if (!file) return nullptr;
  struct stat st {};
  const bool seekable = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode);
  auto played = pirunamo::replayFile(file, path, seekable);
  if (auto* session = std::get_if<std::unique_ptr<pirunamo::Session>>(&played)) return std::move(*session);
  std::fprintf(stderr, "pirunamo: %s\n", std::get<std::string>(played).c_str());
  return nullptr;
}

// Qt's own options, which the application object takes before the game sees the rest.
constexpr pirunamo::ToolkitOption kQtOptions[] = {{"platform", true},
                                                  {"platformpluginpath", true},
                                                  {"platformtheme", true},
                                                  {"plugin", true},
                                                  {"qwindowgeometry", true},
                                                  {"qwindowicon", true},
                                                  {"qwindowtitle", true},
                                                  {"display", true},
                                                  {"geometry", true},
                                                  {"style", true},
                                                  {"stylesheet", true},
                                                  {"session", true},
                                                  {"name", true},
                                                  {"title", true},
                                                  {"reverse"},
                                                  {"nograb"},
                                                  {"dograb"},
                                                  {"sync"},
                                                  {"widgetcount"}};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  const auto command = pirunamo::readCommandLine(args, kQtOptions);
  if (const auto* end = std::get_if<pirunamo::CommandLineEnd>(&command)) {
    std::fputs(end->out.c_str(), stdout);
    std::fputs(end->err.c_str(), stderr);
    return end->status;
  }
  const pirunamo::PlayOptions& options = std::get<pirunamo::PlayOptions>(command);
  // The game: played back from a recording, or played by the player, recorded or not.
  std::FILE* recording = nullptr;
  std::unique_ptr<pirunamo::Session> session;
  if (!options.replayFrom.empty() && !(session = replaySession(options.replayFrom, recording))) {
    if (recording) std::fclose(recording);
    return 2;
  }
  std::optional<pirunamo::app::RecordTarget> recordTo;
  if (!options.recordTo.empty() && !(recordTo = pirunamo::app::RecordTarget::choose(options.recordTo)))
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
  if (!session) {
    pirunamo::Session::Play play{clock, random};
    if (recordTo) {
      play.record = pirunamo::Session::Play::Record::ToFile;
      play.file = recordTo->open();
    }
    session = std::make_unique<pirunamo::Session>(std::move(play));
  }
  pirunamo::window::FieldWindow field(*session, sounds);
  pirunamo::window::afterFirstFrame(field, [&] { sounds.start(); });
  // The recording is written between ticks, once a second, so that no tick waits on the disk.
  QTimer writeRecording;
  if (recordTo) {
    QObject::connect(&writeRecording, &QTimer::timeout, [&] { session->flushRecording(); });
    writeRecording.start(1000);
  }
  if (field.failed()) return 2;
  field.show();
  // A signal closes the window as its close box does; a lost display still gets the recording's end.
  pirunamo::window::QuitSignals quitSignals(field);
  pirunamo::window::OnLostDisplay lostDisplay([&] { session->finishRecording(); });
  int status = app.exec();
  session->finishRecording();
  quitSignals.endAsSignalled();
  if (session->replaying() && status == 0) status = session->replayStatus();
  if (recording) std::fclose(recording);
  return status;
}
