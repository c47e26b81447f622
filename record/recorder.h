// The recorder (--record, and the page's recording in memory): every call a front end makes into
// the rules, written as a scenario that pirunamo-sim replays. The clock is written when its reading
// changes, the random source's numbers as they are returned, and the handlers in the order they ran;
// every so often, and at the end, a `dump` line with the game's own state beside it as a comment,
// for `pirunamo-sim --check`.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "record/handler_log.h"
#include "record/seam_call.h"

namespace pirunamo {

// A file to record into, opened by the front end, or why it could not be (errno), with the path as
// messages show it.
struct RecordingFile {
  std::FILE* file = nullptr;
  int error = 0;
  std::string shownPath;
};

class Recorder final : public HandlerLog,
                       public Clock,
                       public RandomSource,
                       public SoundCues,
                       public BannerScroll {
 public:
  // Records into file; one message on stderr if it could not be opened, and the game plays on
  // unrecorded.
  Recorder(RecordingFile file, Clock& clock, RandomSource& random, SoundCues& sounds);
  // Records into memory, for a front end with no files: text() gives the recording so far.
  Recorder(Clock& clock, RandomSource& random, SoundCues& sounds);
  ~Recorder() override;

  // The game's seams, seen through the recorder.
  OleDate now() override;
  double draw() override;
  void reseed(OleDate clockReading) override;
  void play(std::string_view file) override;
  void scroll(int32_t chars, int32_t lines) override;

  BannerScroll& banner(BannerScroll& real) override;
  void begin() override;
  void ran(const HandlerCall& call, const Playfield& field) override;

  // Writes what is buffered; called on the event loop, never inside a tick.
  void flush();
  // The closing dump, then everything to the file, which then takes nothing more.
  void finish(const Playfield& field);

  // The recording so far, kept in memory, as a whole recording: ended by a dump of field's state
  // unless the game has quit.
  std::string text(const Playfield& field) const;

  // Bytes kept for the file and not yet written: the buffer and the seam calls since the last dump.
  std::size_t heldBytes() const;

 private:
  void line(std::string_view text);
  void giveUp();
  void endRun();
  std::string runText() const;  // the run of ticks not yet written, as its line
  void checkpoint(const Playfield& field);

  Clock& clock_;
  RandomSource& random_;
  SoundCues& sounds_;
  BannerScroll* banner_ = nullptr;
  std::FILE* file_ = nullptr;
  std::string shownPath_, buffer_;
  bool inMemory_ = false;
  std::string kept_;  // what flush() wrote, in memory
  bool failed_ = false;

  std::optional<OleDate> handlerClock_;  // read once per handler, so that one handler sees one time
  OleDate writtenClock_;
  std::vector<double> draws_;    // returned during the handler that is running
  std::vector<SeamCall> calls_;  // since the last dump
  HandlerCall::Kind runKind_ = HandlerCall::Load;
  long long runLength_ = 0;  // ticks of runKind_ not yet written
  long long handlers_ = 0;
  bool quit_ = false;
};

}  // namespace pirunamo
