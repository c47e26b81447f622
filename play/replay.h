// A recording played back in a front end's own game, in real time: ticks and input come from the
// recording in their recorded order, paced as the timers would run them, and the player's own input
// is ignored. Cues are heard and scrolls seen as usual, and noted as pirunamo-sim notes them, so that
// each state can be held to the recorded one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "play/playback.h"
#include "record/handler_log.h"

namespace pirunamo {

class Replay final : public HandlerLog, public SoundCues, public BannerScroll, public Playback::Target {
 public:
  // The game the replay plays in, and who hears how it goes.
  class Host {
   public:
    virtual ~Host() = default;
    virtual void run(const HandlerCall& call) = 0;  // a handler, as the game runs its own
    virtual const Playfield& field() const = 0;
    virtual void title(std::string_view state) = 0;        // how the replay stands: "replaying", ...
    virtual void said(const std::string& line) = 0;        // one line for the player
    virtual void finalState(const std::string& json) = 0;  // once: before a quit, or at the end
  };

  // The exit status a replay leaves.
  enum Status { AsRecorded = 0, Departed = 1, Stopped = 2 };

  // Reads what the recording sets before its `load` from lines, read from where they stand; name is
  // how messages call the recording, sourceName how a failure to read it names it. Build the host's
  // game on seams (clock, random source), this (cues, handler log), and run its own Form_Load as the
  // `load`. Throws ScenarioError.
  Replay(LineSource& lines, std::string name, const std::string& sourceName, SoundCues& sounds);

  // Plays the rest back through host; its time starts at the first advance().
  void start(Host& host);
  // Runs every command due by nowMs, or as many as kWorkPerAdvance allows (a file of states with no
  // ticks between them would otherwise run whole in one call, holding up the front end); false once
  // the replay has ended, with its title and status.
  static constexpr long long kWorkPerAdvance = 20000;
  bool advance(double nowMs);
  Status status() const { return status_; }
  bool ended() const { return ended_; }

  ScriptedSeams seams;
  void play(std::string_view file) override;
  void scroll(int32_t chars, int32_t lines) override;
  BannerScroll& banner(BannerScroll& real) override;
  void begin() override {}
  void ran(const HandlerCall&, const Playfield&) override {}

  void run(const HandlerCall& call) override;
  const Playfield& field() const override { return host_->field(); }
  void dump(const Command& c) override;

 private:
  void finish();
  void giveFinalState();

  std::string name_;
  ScenarioReader reader_;
  Playback playback_;
  SoundCues& sounds_;
  BannerScroll* banner_ = nullptr;
  Host* host_ = nullptr;
  std::optional<double> startMs_;
  Status status_ = AsRecorded;
  bool given_ = false, ended_ = false;
};

}  // namespace pirunamo
