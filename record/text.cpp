#include "record/text.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pirunamo {
namespace {

// The length of the UTF-8 character at s[i] (1 to 4), or 0 when the bytes there are not one.
size_t characterAt(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  unsigned lowest;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, lowest = 0x80;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, lowest = 0x800;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, lowest = 0x10000;
  else
    return 0;
  if (i + n > s.size()) return 0;
  unsigned cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  return cp < lowest || cp > 0x10FFFF || surrogate ? 0 : n;
}

bool isControl(std::string_view s, size_t i, size_t n) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (n == 1) return c < 0x20 || c == 0x7F;
  return n == 2 && c == 0xC2 && static_cast<unsigned char>(s[i + 1]) < 0xA0;  // U+0080 to U+009F
}

}  // namespace

std::string shown(std::string_view word, size_t longest) {
  std::string out;
  size_t i = 0;
  while (i < word.size()) {
    const size_t n = characterAt(word, i);
    if (i + (n ? n : 1) > longest) break;
    if (n == 0 || isControl(word, i, n)) {
      for (size_t k = 0; k < (n ? n : 1); ++k) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(word[i + k]));
        out += buf;
      }
    } else {
      out.append(word, i, n);
    }
    i += n ? n : 1;
  }
  if (i < word.size()) out += "...";
  return out;
}

std::string quotedPath(const std::string& path) {
  return std::string(1, '\'').append(shown(path, 4096)).append(1, '\'');
}

std::FILE* openToRead(const std::string& path, std::string_view program) {
  const std::string name = quotedPath(path);
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    std::fprintf(stderr, "%.*s: waiting for a writer on %s\n", int(program.size()), program.data(),
                 name.c_str());
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    std::fprintf(stderr, "%.*s: cannot read %s: %s\n", int(program.size()), program.data(), name.c_str(),
                 std::strerror(errno));
  return file;
}

LineSource::LineSource(std::FILE* file) : file_(file) {}

LineSource::LineSource(std::string_view text) : text_(text) {}

bool LineSource::fill() {
  if (failed_) return false;
  if (!file_) {
    const size_t n = std::min(text_.size(), sizeof buffer_);
    std::memcpy(buffer_, text_.data(), n);
    text_.remove_prefix(n);
    at_ = 0;
    end_ = n;
    return n > 0;
  }
  at_ = 0;
  end_ = std::fread(buffer_, 1, sizeof buffer_, file_);
  if (end_ == 0 && std::ferror(file_)) {
    failed_ = true;
    failure_ = std::strerror(errno);
  }
  return end_ > 0;
}

LineSource::Got LineSource::next(std::string& line) {
  line.clear();
  if (failed_) return Got::Failed;
  bool any = false;
  for (;;) {
    if (at_ == end_ && !fill()) {
      if (failed_) return Got::Failed;
      if (!any) return Got::End;
      break;
    }
    any = true;
    const char* start = buffer_ + at_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
    const size_t take = newline ? static_cast<size_t>(newline - start) : end_ - at_;
    if (line.size() + take > kLongestLine) {
      ++number_;
      return Got::TooLong;
    }
    line.append(start, take);
    at_ += take;
    if (newline) {
      ++at_;
      break;
    }
  }
  if (++number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Got::Line;
}

}  // namespace pirunamo
