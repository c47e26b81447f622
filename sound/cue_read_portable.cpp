// Reading a cue file where there is no POSIX (Windows, the browser): the standard library's look at
// the file, then its C streams.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "sound/cue_file.h"
#include "sound/cue_read.h"

namespace pirunamo::sound {

std::optional<std::vector<unsigned char>> readCueBytes(const std::string& path, std::string& problem) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec) {
    problem = ec.message();
    return std::nullopt;
  }
  const auto size = std::filesystem::is_regular_file(status) ? std::filesystem::file_size(path, ec) : 0;
  if (!std::filesystem::is_regular_file(status) || ec) {
    problem = "not a regular file";
    return std::nullopt;
  }
  if (size > kMaxCueFileBytes) {
    problem = "bigger than " + std::to_string(kMaxCueFileBytes / (1024 * 1024)) + " MiB";
    return std::nullopt;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    problem = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));  // a file that shrank shows as truncated
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace pirunamo::sound
