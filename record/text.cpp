/*
 * Reads lines through one fixed buffer from a file, a string or a callback, and escapes outside
 * text for messages. LineSource::next copies from the buffer up to a newline and calls fill when
 * the buffer runs dry, so a line may span several fills. A failure is remembered in failed_, and
 * later calls report it again without reading.
 */
#include "record/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace pirunamo {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// The length of the UTF-8 character at s[i] (1 to 4), or 0 when the bytes there are not one; its
// code point in cp.
size_t characterAt(std::string_view s, size_t i, unsigned& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n;
  unsigned lowest;
  cp = c;
  if (c < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and F5 and above would pass U+10FFFF, so neither is
  // a lead byte.
  if (c >= 0xC2 && c <= 0xDF)
    n = 2, lowest = 0x80;
  else if (c >= 0xE0 && c <= 0xEF)
    n = 3, lowest = 0x800;
  else if (c >= 0xF0 && c <= 0xF4)
    n = 4, lowest = 0x10000;
  else
    return 0;
  if (i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte: for n = 3 the mask is 0x0F, so E2 gives 2.
  cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  // Refuses overlong forms: E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach.
  return cp < lowest || cp > 0x10FFFF || surrogate ? 0 : n;
}

// Controls (C0, DEL, C1), and the characters that show nothing themselves but hide or reorder what
// lies around them: the soft hyphen, zero-width and joining characters, the marks, embeddings,
// overrides and isolates of bidirectional text, the line and paragraph separators, U+FEFF.
bool isControl(unsigned cp) {
  constexpr unsigned kHidden[][2] = {{0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x180E, 0x180E}, {0x200B, 0x200F},
                                     {0x2028, 0x202E}, {0x2060, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}};
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return true;
  for (const auto& [first, last] : kHidden)
    if (cp >= first && cp <= last) return true;
  return false;
}

}  // namespace

std::string shown(std::string_view word, size_t longest) {
  std::string out;
  size_t i = 0;
  while (i < word.size()) {
    unsigned cp = 0;
    const size_t n = characterAt(word, i, cp);
    // The limit counts bytes of the word, not of the result, where an escaped byte takes four. A
    // malformed byte counts as one.
    if (i + (n ? n : 1) > longest) break;
    if (n == 0 || isControl(cp)) {
      // A hidden character is escaped whole: U+200B becomes \xe2\x80\x8b.
      for (size_t k = 0; k < (n ? n : 1); ++k) {
        const auto byte = static_cast<unsigned char>(word[i + k]);
        out += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 15]};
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
  // Has to come before fopen, which blocks on a FIFO until a writer opens it.
  if (::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
    std::fputs((std::string(program) + ": waiting for a writer on " + name + "\n").c_str(), stderr);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file)
    std::fputs((std::string(program) + ": cannot read " + name + ": " + std::strerror(errno) + "\n").c_str(),
               stderr);
  return file;
}

LineSource::LineSource(std::FILE* file) : file_(file) {}

LineSource::LineSource(std::string_view text) : text_(text) {}

LineSource::LineSource(Read read) : read_(std::move(read)) {}

bool LineSource::fill() {
  if (failed_) return false;
  if (read_) {
    at_ = 0;
    // The clamp keeps end_ inside the buffer even if the callback returns too large a count.
    end_ = std::min(read_(buffer_, failure_), sizeof buffer_);
    // A non-empty failure_ is the callback's only sign of failure; bytes returned along with it
    // are dropped.
    failed_ = !failure_.empty();
    return !failed_ && end_ > 0;
  }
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
  // Bytes that arrive before an error are delivered first; only an empty read is examined for one.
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
      // Tells the end from a last line without a newline: "a\nb" gives two lines, "a\n" only one.
      if (!any) return Got::End;
      break;
    }
    any = true;
    const char* start = buffer_ + at_;
    const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
    const size_t take = newline ? static_cast<size_t>(newline - start) : end_ - at_;
    // Tested before appending, so `line` cannot outgrow the limit. The rest of the long line is
    // not skipped, so reading on would resume inside it.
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
