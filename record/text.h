// Text from outside as the simulator and the replay take it: lines read in bounded memory from a
// file, standard input or a string, and words shown safely in messages.
#pragma once

#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace pirunamo {

// A word as a message shows it: every control character (C0, DEL, C1), every character that shows
// nothing but hides or reorders its neighbours (zero-width, bidirectional controls, U+FEFF) and every
// byte that is not part of a UTF-8 character escaped as \xNN byte by byte, and cut after `longest`
// bytes on a character boundary.
std::string shown(std::string_view word, size_t longest = 40);

// A file's path as messages name it: quoted, escaped.
std::string quotedPath(const std::string& path);

// Opens a named file to read. Opening a FIFO waits for its writer, so that is said first rather than
// waited for in silence; a file that cannot be opened gets one line. Both lines start with the
// program's name. Null when it cannot be opened.
std::FILE* openToRead(const std::string& path, std::string_view program);

// The lines of a scenario or recording, one at a time, so that a file of any length is read in the
// memory of its longest line. A UTF-8 byte-order mark before the first line is passed over.
class LineSource {
 public:
  static constexpr size_t kLongestLine = size_t{1} << 20;
  enum class Got { Line, End, TooLong, Failed };

  // Reads file (not closed here); a read that fails is named with strerror.
  explicit LineSource(std::FILE* file);
  explicit LineSource(std::string_view text);
  // Reads through read, which fills what it can of `to` and gives the count, 0 at the end; a read
  // that fails sets `failure` to why.
  using Read = std::function<size_t(std::span<char> to, std::string& failure)>;
  explicit LineSource(Read read);

  // The next line without its "\n" or "\r\n". TooLong: the line is longer than kLongestLine.
  // Failed: the source could not be read (failure() says why).
  Got next(std::string& line);
  long long number() const { return number_; }  // of the line last returned
  const std::string& failure() const { return failure_; }

 private:
  bool fill();  // false at the end or on a failure

  std::FILE* file_ = nullptr;
  Read read_;
  std::string_view text_;
  char buffer_[65536];
  size_t at_ = 0, end_ = 0;
  long long number_ = 0;
  bool failed_ = false;
  std::string failure_;
};

}  // namespace pirunamo
