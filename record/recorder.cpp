/*
 * Stands between the rules and the real clock, random source, sounds and banner: each call is
 * passed on and noted, and the notes become lines of a scenario once the handler has run. A front
 * end calls begin(), runs the handler and reports it with ran(); flush() then moves the finished
 * lines to the file or to the copy in memory. A failure of the file ends the recording but not the
 * game, as calls are still passed on.
 */
#include "record/recorder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "record/dump.h"
#include "record/scenario.h"
#include "record/scripted_seams.h"
#include "rules/clock_time.h"

namespace pirunamo {
namespace {

std::string_view commandOf(HandlerCall::Kind kind) { return kHandlerWords[kind]; }

}  // namespace

Recorder::Recorder(RecordingFile file, Clock& clock, RandomSource& random, SoundCues& sounds)
    : clock_(clock),
      random_(random),
      sounds_(sounds),
      file_(file.file),
      shownPath_(std::move(file.shownPath)),
      writtenClock_(ScriptedSeams::startClock()) {  // a replay's clock before any `clock` line
  if (!file_) {
    std::fputs(("pirunamo: cannot record to " + shownPath_ + ": " + std::strerror(file.error) +
                "; playing on without recording\n")
                   .c_str(),
               stderr);
    giveUp();
  }
  // After giveUp() this adds nothing, as line() returns once failed_ is set.
  line("# ピルナモ！ recorded by pirunamo " PIRUNAMO_VERSION "; replay with pirunamo-sim --check");
}

Recorder::Recorder(Clock& clock, RandomSource& random, SoundCues& sounds)
    : clock_(clock),
      random_(random),
      sounds_(sounds),
      inMemory_(true),
      writtenClock_(ScriptedSeams::startClock()) {
  line("# ピルナモ！ recorded by pirunamo " PIRUNAMO_VERSION "; replay with pirunamo-sim --check");
}

Recorder::~Recorder() {
  // Closes without writing buffer_, so finish() has to come first for the recording to get its
  // end.
  if (file_) std::fclose(file_);
}

OleDate Recorder::now() {
  if (!handlerClock_) handlerClock_ = clock_.now();
  return *handlerClock_;
}

double Recorder::draw() {
  const double r = random_.draw();
  if (!failed_) {
    // Noted twice: in draws_ for the line ahead of this handler, in calls_ for the list in the
    // next dump.
    draws_.push_back(r);
    calls_.push_back(SeamCall::draw(r));
  }
  return r;
}

void Recorder::reseed(OleDate clockReading) {
  random_.reseed(clockReading);
  if (!failed_) calls_.push_back(SeamCall::reseed());
}

void Recorder::play(std::string_view file) {
  sounds_.play(file);
  if (!failed_) calls_.push_back(SeamCall::cue(file));
}

void Recorder::scroll(int32_t chars, int32_t lines) {
  if (banner_) banner_->scroll(chars, lines);
  if (!failed_) calls_.push_back(SeamCall::scroll(chars, lines));
}

BannerScroll& Recorder::banner(BannerScroll& real) {
  banner_ = &real;
  // The rules then scroll through scroll(), which hands on to real. Only its address is kept, so
  // it must last as long as scrolls may come.
  return *this;
}

void Recorder::begin() { handlerClock_.reset(); }

void Recorder::ran(const HandlerCall& call, const Playfield& field) {
  if (failed_) return;
  // What the handler read goes before it, so that the replay has it ready.
  if (handlerClock_ && *handlerClock_ != writtenClock_) {
    // line() first ends a pending run, so ticks that ran under the old time stay ahead of the new
    // one: swim 3, then clock, then the next swim.
    line("clock " + formatCivil(toCivil(*handlerClock_)));
    writtenClock_ = *handlerClock_;
  }
  if (!draws_.empty()) {
    std::string text = "draws";
    for (double r : draws_) text += " " + shortest(r);
    line(text);
    draws_.clear();
  }
  switch (call.kind) {
    case HandlerCall::Swim:
    case HandlerCall::Swarm:
      // A run of the same tick with nothing between is written once, with its count.
      if (runLength_ > 0 && runKind_ != call.kind) endRun();
      runKind_ = call.kind;
      ++runLength_;
      break;
    case HandlerCall::Key: line("key " + std::to_string(call.code)); break;
    case HandlerCall::Press: line("press " + shortest(call.x) + " " + shortest(call.y)); break;
    case HandlerCall::Quit:
      checkpoint(field);  // nothing may follow a quit, so the state is written before it
      quit_ = true;
      line("quit");
      break;
    default: line(commandOf(call.kind)); break;
  }
  if (++handlers_ % kHandlersPerDump == 0 && !quit_) checkpoint(field);
}

std::string Recorder::runText() const {
  if (runLength_ == 0) return {};
  // Leaves the run as it is, so text() can show it while the count goes on.
  std::string text(commandOf(runKind_));
  if (runLength_ > 1) text += " " + std::to_string(runLength_);
  return text + '\n';
}

void Recorder::endRun() {
  buffer_ += runText();
  runLength_ = 0;
}

void Recorder::line(std::string_view text) {
  if (failed_) return;
  endRun();
  buffer_ += text;
  buffer_ += '\n';
}

void Recorder::checkpoint(const Playfield& field) {
  if (failed_) return;
  // This too ends a pending run, so the state below it includes those ticks.
  line("dump");
  line("# " + dumpJson(field, calls_));
  calls_.clear();
}

void Recorder::flush() {
  if (inMemory_) {
    kept_ += buffer_;
    buffer_.clear();
    return;
  }
  // Ticks still being counted are not in buffer_, so a run can go on across a flush.
  if (!file_ || buffer_.empty()) return;
  // fflush is part of the test because fwrite may only fill the C library's buffer, and a full
  // disk would then show later.
  const bool written =
      std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size() && std::fflush(file_) == 0;
  buffer_.clear();
  if (!written) {
    std::fputs(("pirunamo: cannot write the recording " + shownPath_ + ": " + std::strerror(errno) +
                "; playing on without recording\n")
                   .c_str(),
               stderr);
    giveUp();
  }
}

// The rest of the game goes unrecorded, and keeps nothing for a file that will not be written.
void Recorder::giveUp() {
  failed_ = true;
  if (file_) std::fclose(file_);
  file_ = nullptr;
  // Swapping with an empty string gives up the memory, which clear() need not do.
  std::string().swap(buffer_);
  std::vector<SeamCall>().swap(calls_);
  std::vector<double>().swap(draws_);
  runLength_ = 0;
}

std::string Recorder::text(const Playfield& field) const {
  std::string text = kept_ + buffer_ + runText();
  if (!quit_ && !failed_) text += "dump\n# " + dumpJson(field, calls_) + "\n";
  return text;
}

std::size_t Recorder::heldBytes() const {
  std::size_t bytes = buffer_.size() + draws_.size() * sizeof(double) + calls_.size() * sizeof(SeamCall);
  // sizeof leaves out characters that a file name may hold elsewhere, so their length is added.
  for (const SeamCall& call : calls_) bytes += call.file.size();
  return bytes;
}

void Recorder::finish(const Playfield& field) {
  // A quit has written its dump already. The first finish() sets failed_, so another call adds
  // nothing, while kept_ survives for text().
  if (!quit_) checkpoint(field);
  flush();
  if (file_ && std::fclose(file_) != 0 && !failed_)
    std::fputs(
        ("pirunamo: cannot write the recording " + shownPath_ + ": " + std::strerror(errno) + "\n").c_str(),
        stderr);
  file_ = nullptr;
  giveUp();  // the file has its end: nothing more goes into it, however often this is called
}

}  // namespace pirunamo
