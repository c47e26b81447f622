// ピルナモ！ for Windows: reads the command line, opens the window, and plays until it closes.

// windows.h comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "record/text.h"
#include "rules/system_seams.h"
#include "session/command_line.h"
#include "session/replay_file.h"
#include "session/session.h"
#include "windows/console.h"
#include "windows/field_window.h"
#include "windows/text.h"
#include "windows/wave_voice.h"

namespace {

using pirunamo::win::sayFatal;

// Windows splits the command line in UTF-16 and each piece is narrowed to UTF-8. The array and its
// strings are one block, so a single LocalFree after the copying releases them all.
std::vector<std::string> arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) args.push_back(pirunamo::win::narrow(wide[i]));
  LocalFree(wide);
  return args;
}

std::wstring exeFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit is cut short and n comes back equal to the buffer's size, so only a
    // smaller n is the whole path. The buffer then doubles, 260 to 520 and so on, until it fits.
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  // The last separator is left off; WaveVoice puts its own before a cue's name.
  return path.substr(0, path.find_last_of(L"\\/"));
}

// Why a file cannot be opened, as the desktop says it.
std::string openFailure(int error) {
  return error == ENOENT   ? "No such file or directory"
         : error == EACCES ? "Permission denied"
                           : std::strerror(error);
}

// A recording to play back, checked whole before any window opens and then read again as it plays.
// Null, after one line, when it cannot be had.
std::unique_ptr<pirunamo::Session> replaySession(const std::string& path, std::FILE*& file) {
  const std::wstring wide = pirunamo::win::wide(path);
  const DWORD there = GetFileAttributesW(wide.c_str());
  // Folders are told apart first, because opening one fails with EACCES and would be reported as
  // "Permission denied".
  const bool folder = there != INVALID_FILE_ATTRIBUTES && (there & FILE_ATTRIBUTE_DIRECTORY);
  file = folder ? nullptr : _wfopen(wide.c_str(), L"rb");
  if (!file) {
    sayFatal("pirunamo: cannot read " + pirunamo::quotedPath(path) + ": " +
             (folder ? std::string("Is a directory") : openFailure(errno)));
    return nullptr;
  }
  auto played = pirunamo::replayFile(file, path, true);
  if (auto* session = std::get_if<std::unique_ptr<pirunamo::Session>>(&played)) return std::move(*session);
  sayFatal("pirunamo: " + std::get<std::string>(played));
  return nullptr;
}

// Where --record writes: a new file only, never one that is there.
std::optional<pirunamo::RecordingFile> recordTarget(const std::string& path) {
  pirunamo::RecordingFile to;
  to.shownPath = pirunamo::quotedPath(path);
  const DWORD there = GetFileAttributesW(pirunamo::win::wide(path).c_str());
  if (there != INVALID_FILE_ATTRIBUTES) {
    const char* what = there & FILE_ATTRIBUTE_DIRECTORY ? "folder" : "file";
    sayFatal(std::string("pirunamo: will not record over the existing ") + what + " " + to.shownPath +
             "; name a new file");
    return std::nullopt;
  }
  return to;
}

}  // namespace

// Returns 2 when the recording, the record target or the window cannot be had.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  pirunamo::win::attachStreams();
  const std::vector<std::string> args = arguments();
  const auto command = pirunamo::readCommandLine(args);
  if (const auto* end = std::get_if<pirunamo::CommandLineEnd>(&command)) {
    // The last character of each text is dropped before printing, and an empty text prints no line
    // at all.
    if (!end->out.empty()) pirunamo::win::printLine(end->out.substr(0, end->out.size() - 1));
    if (!end->err.empty()) sayFatal(end->err.substr(0, end->err.size() - 1));
    return end->status;
  }
  const pirunamo::PlayOptions& options = std::get<pirunamo::PlayOptions>(command);
  std::FILE* recording = nullptr;
  std::unique_ptr<pirunamo::Session> session;
  if (!options.replayFrom.empty() && !(session = replaySession(options.replayFrom, recording))) {
    // A recording that opened but failed its check is still open here.
    if (recording) std::fclose(recording);
    return 2;
  }
  pirunamo::SystemClock clock;
  pirunamo::SystemRandom random;
  if (!session) {
    pirunamo::Session::Play play{clock, random};
    if (!options.recordTo.empty()) {
      std::optional<pirunamo::RecordingFile> to = recordTarget(options.recordTo);
      if (!to) return 2;
      // The x makes the open fail if a file has appeared since recordTarget looked, so nothing is
      // overwritten. A failure does not end the program here: its errno goes to the session with
      // the target.
      to->file = _wfopen(pirunamo::win::wide(options.recordTo).c_str(), L"wbx");
      if (!to->file) to->error = errno;
      play.record = pirunamo::Session::Play::Record::ToFile;
      play.file = std::move(*to);
    }
    session = std::make_unique<pirunamo::Session>(std::move(play));
  }

  pirunamo::win::WaveVoice voice(exeFolder());
  // Declared after the session and the voice it is given, so it is destroyed before them.
  pirunamo::win::FieldWindow field(*session, voice);
  if (!field.open(instance, show)) return 2;
  const int quitStatus = field.run();
  session->finishRecording();
  // Closed only after run returns, since the replay reads it while playing.
  if (recording) std::fclose(recording);
  int status = quitStatus;
  // A replay's own status counts only when the window quit with 0: quit 0 and replay 3 give 3, but
  // quit 1 stays 1.
  if (session->replaying() && status == 0) status = session->replayStatus();
  return status;
}
