#include "app/record_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace pirunamo::app {
namespace {

std::string quotedPath(const std::string& path) {
  std::string out = "'";
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      out += escaped;
    }
  }
  return out + "'";
}

const char* kindOf(mode_t mode) {
  if (S_ISREG(mode)) return "file";
  if (S_ISLNK(mode)) return "symbolic link";
  if (S_ISDIR(mode)) return "folder";
  if (S_ISSOCK(mode)) return "socket";
  if (S_ISBLK(mode)) return "block device";
  return "file";
}

bool writesThrough(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

void refuse(const std::string& shown, mode_t mode) {
  std::fprintf(stderr, "pirunamo: will not record over the existing %s %s; name a new file\n", kindOf(mode),
               shown.c_str());
}

}  // namespace

RecordTarget::RecordTarget(const std::string& path) : path_(path), shown_(quotedPath(path)) {}

RecordTarget::RecordTarget(RecordTarget&& other) noexcept
    : path_(std::move(other.path_)),
      shown_(std::move(other.shown_)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_) {}

RecordTarget& RecordTarget::operator=(RecordTarget&& other) noexcept {
  std::swap(path_, other.path_);
  std::swap(shown_, other.shown_);
  std::swap(fd_, other.fd_);
  std::swap(error_, other.error_);
  return *this;
}

RecordTarget::~RecordTarget() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<RecordTarget> RecordTarget::choose(const std::string& path) {
  RecordTarget target(path);
  struct stat there;
  // Nothing there, or nothing that can be looked at: open() creates it or says why it cannot.
  if (::lstat(path.c_str(), &there) != 0) return target;
  if (!writesThrough(there.st_mode)) {
    refuse(target.shown_, there.st_mode);
    return std::nullopt;
  }
  // A FIFO or a device is written, never created; O_NOFOLLOW holds if a link has taken its place.
  // O_NONBLOCK: a FIFO with no reader fails at once (ENXIO) instead of waiting for one.
  target.fd_ = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (target.fd_ < 0 && errno == ENXIO && S_ISFIFO(there.st_mode)) {
    std::fprintf(stderr,
                 "pirunamo: cannot record to %s: no reader has the FIFO open; start the reader first\n",
                 target.shown_.c_str());
    return std::nullopt;
  }
  if (target.fd_ < 0) {
    target.error_ = errno;
    return target;
  }
  // Without O_TRUNC nothing is lost if a file has taken its place since lstat: it is refused here.
  if (::fstat(target.fd_, &there) != 0 || !writesThrough(there.st_mode)) {
    refuse(target.shown_, there.st_mode);
    return std::nullopt;
  }
  // Written as a file is: a full pipe waits for its reader.
  ::fcntl(target.fd_, F_SETFL, ::fcntl(target.fd_, F_GETFL) & ~O_NONBLOCK);
  // A reader that goes away ends the recording (EPIPE), not the game.
  if (S_ISFIFO(there.st_mode)) std::signal(SIGPIPE, SIG_IGN);
  return target;
}

RecordingFile RecordTarget::open() {
  if (fd_ < 0 && error_ == 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) error_ = errno;
  }
  if (fd_ < 0) return {nullptr, error_, shown_};
  std::FILE* file = ::fdopen(fd_, "w");
  if (!file) return {nullptr, errno, shown_};
  fd_ = -1;
  return {file, 0, shown_};
}

}  // namespace pirunamo::app
