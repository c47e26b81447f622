// Reading a cue file on a POSIX system: looked at before it is opened, opened without waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sound/cue_file.h"
#include "sound/cue_read.h"

namespace pirunamo::sound {

std::optional<std::vector<unsigned char>> readCueBytes(const std::string& path, std::string& problem) {
  // Look before opening: opening a device or a FIFO can have effects of its own.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  auto refused = [&](const struct stat& s) {
    if (!S_ISREG(s.st_mode))
      problem = "not a regular file";
    else if (std::size_t(s.st_size) > kMaxCueFileBytes)
      problem = "bigger than " + std::to_string(kMaxCueFileBytes / (1024 * 1024)) + " MiB";
    return !problem.empty();
  };
  if (refused(st)) return std::nullopt;
  // O_NONBLOCK: should the name have become a FIFO since the look, opening it still returns at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  std::optional<std::vector<unsigned char>> bytes;
  if (::fstat(fd, &st) != 0) {
    problem = std::strerror(errno);
  } else if (!refused(st)) {
    bytes.emplace(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) problem = std::strerror(errno);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    bytes->resize(got);  // a file that shrank meanwhile shows as truncated to the check
    if (!problem.empty()) bytes.reset();
  }
  ::close(fd);
  return bytes;
}

}  // namespace pirunamo::sound
