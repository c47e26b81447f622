/*
 * Drives a Playback against the host's game and stands between that game and its sounds and
 * banner, so that calls reach both the real outputs and the seams. start() must set the host
 * before advance() is called. Each dump compares the field and the noted calls with the recording,
 * and the first departure or a failure settles the status that finish() reports.
 */
#include "play/replay.h"

#include <exception>
#include <utility>

#include "record/check.h"
#include "record/dump.h"

namespace pirunamo {

Replay::Replay(LineSource& lines, std::string name, const std::string& sourceName, SoundCues& sounds)
    : name_(std::move(name)),
      reader_(lines, ScenarioReader::Mode::Recording, sourceName),
      playback_(reader_, seams),
      sounds_(sounds) {
  playback_.readToLoad();  // the front end's own Form_Load is the `load`
}

void Replay::start(Host& host) {
  host_ = &host;
  host.title("replaying");
}

void Replay::play(std::string_view file) {
  sounds_.play(file);
  seams.play(file);
}

void Replay::scroll(int32_t chars, int32_t lines) {
  // No banner is known until banner() has wrapped one; the scroll is noted even so.
  if (banner_) banner_->scroll(chars, lines);
  seams.scroll(chars, lines);
}

BannerScroll& Replay::banner(BannerScroll& real) {
  banner_ = &real;
  return *this;
}

void Replay::run(const HandlerCall& call) {
  if (call.kind == HandlerCall::Quit) giveFinalState();  // the state the game is left in
  host_->run(call);
}

void Replay::dump(const Command& c) {
  // Called even after a departure, since it also clears the seams' calls, which would otherwise
  // pile up into the next dump.
  const std::optional<std::string> difference = departure(c, host_->field(), seams);
  if (!difference || status_ != AsRecorded) return;
  host_->said("the replay departs from the recording at " + *difference);
  status_ = Departed;
  host_->title("replaying, departed from the recording at line " + std::to_string(c.line));
}

bool Replay::advance(double nowMs) {
  if (ended_) return false;
  // Nothing thrown leaves here: a failure ends the replay with its line.
  try {
    // Playback counts from zero: a first call at 5000 and one at 5200 give it 0 and 200.
    if (!startMs_) startMs_ = nowMs;
    if (playback_.advance(nowMs - *startMs_, *this, kWorkPerAdvance)) return true;
  } catch (const ScenarioError& e) {
    host_->said("cannot replay " + name_ + ": " + e.text());
    status_ = Stopped;
  } catch (const std::exception& e) {
    host_->said("cannot replay " + name_ + ": " + e.what());
    status_ = Stopped;
  }
  finish();
  return false;
}

void Replay::finish() {
  ended_ = true;
  giveFinalState();
  if (status_ == AsRecorded) host_->said("the replay has ended as recorded");
  host_->title(status_ == AsRecorded ? "replay ended as recorded"
               : status_ == Departed ? "replay ended, departed from the recording"
                                     : "replay stopped: the recording cannot be played on");
}

void Replay::giveFinalState() {
  // A quit has already handed over the state, so the call from finish() then does nothing.
  if (std::exchange(given_, true)) return;
  host_->finalState(dumpJson(host_->field(), {}));
}

}  // namespace pirunamo
