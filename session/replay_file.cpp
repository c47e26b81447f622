/*
 * Turns an open recording into a Session that plays it or a one-line refusal, trying a seekable
 * file in full before playing it.
 */
#include "session/replay_file.h"

#include <optional>

#include "play/check_run.h"
#include "record/text.h"

namespace pirunamo {
namespace {

std::string cannotReplay(const std::string& path, const ScenarioError& e) {
  // An error without a line number goes out as it stands; only one with a line gets the path in
  // front.
  return e.line ? "cannot replay " + shown(path, 4096) + ": " + e.text() : e.text();
}

}  // namespace

std::variant<std::unique_ptr<Session>, std::string> replayFile(std::FILE* file, const std::string& path,
                                                               bool seekable) {
  if (seekable) {
    LineSource lines(file);
    if (const std::optional<ScenarioError> e = replayable(lines, quotedPath(path)))
      return cannotReplay(path, *e);
    // The trial has consumed the file, so playing must start from its beginning again.
    std::rewind(file);
  }
  try {
    return std::make_unique<Session>(
        Session::PlayBack{shown(path, 4096), quotedPath(path), std::make_unique<LineSource>(file), {}});
  } catch (const ScenarioError& e) {
    return cannotReplay(path, e);
  }
}

}  // namespace pirunamo
