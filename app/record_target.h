// Where --record writes, chosen before any window opens: a recording never replaces a file that is
// already there and never follows a symbolic link, and what it refuses costs the player one line.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "record/recorder.h"

namespace pirunamo::app {

class RecordTarget {
 public:
  // A path where nothing is yet, or a FIFO that a reader has open, or a character device; anything
  // else that is there is refused with one line on stderr. A FIFO or device is opened here.
  static std::optional<RecordTarget> choose(const std::string& path);

  RecordTarget(RecordTarget&& other) noexcept;
  RecordTarget& operator=(RecordTarget&& other) noexcept;
  ~RecordTarget();

  // The file to write: a new path is created now, and refused if anything has taken its place; no
  // file, and why (errno), when it cannot be had. Once only.
  RecordingFile open();
  // The path as messages show it: quoted, control bytes escaped.
  const std::string& shown() const { return shown_; }

 private:
  explicit RecordTarget(const std::string& path);

  std::string path_, shown_;
  int fd_ = -1;    // a FIFO or device that choose() opened
  int error_ = 0;  // why choose() could not open it
};

}  // namespace pirunamo::app
