// A recording replays to the state the window had, and a recording that cannot be written costs the
// player one message and nothing else.
#include "window/recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "play/check_run.h"
#include "play/dispatch.h"
#include "rules/game.h"
#include "rules/system_seams.h"
#include "support/play/random_player.h"
#include "support/window/quiet_cues.h"

using namespace pirunamo;
using namespace pirunamo::window;

namespace {

// A clock that moves on a second every hundred readings, so that the recording must follow it.
class MovingClock final : public Clock {
 public:
  OleDate now() override { return OleDate{45000.5 + (reads_++ / 100) / 86400.0}; }

 private:
  long long reads_ = 0;
};

class NoBanner final : public BannerScroll {
 public:
  void scroll(int32_t, int32_t) override {}
};

struct RecordedGame {
  explicit RecordedGame(const std::string& path) : recorder(path, clock, random, sounds) {
    game = std::make_unique<Game>(field, Seams{recorder, recorder, recorder, recorder.banner(banner)});
    run({HandlerCall::Load}, [&] { game->Form_Load(); });
  }
  // As the window runs a handler.
  template <class Fn>
  void run(const HandlerCall& call, Fn fn) {
    recorder.begin();
    fn();
    recorder.ran(call, field);
  }
  // The random player's next handlers, the same every time.
  void play(int handlers) {
    for (int n = 0; n < handlers; ++n) {
      const HandlerCall call = player.next(field);
      run(call, [&] { dispatch(*game, call); });
    }
  }

  MovingClock clock;
  SystemRandom random{3};
  QuietCues sounds;
  NoBanner banner;
  RandomPlayer player{7};
  Playfield field;
  Recorder recorder;
  std::unique_ptr<Game> game;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int checkText(const std::string& text, std::ostream& out, std::ostream& err) {
  LineSource lines(text);
  return checkRecording(lines, out, err, "the recording");
}

std::string scratchPath(const char* name) { return ::testing::TempDir() + name; }

}  // namespace

TEST(Recorder, ALongGameReplaysToEveryStateTheWindowRecorded) {
  const std::string path = scratchPath("long_game.scn");
  {
    RecordedGame g(path);
    g.play(9000);
    g.recorder.finish(g.field);
  }
  const std::string text = readAll(path);
  std::ostringstream out, err;
  EXPECT_EQ(checkText(text, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("all 5 recorded states"), std::string::npos)
      << out.str();  // every 2000, and the end
  for (const char* line : {"\nclock ", "\ndraws ", "\nswarm 2\n", "\nkey ", "\npress ", "\nretry\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // A drawn number edited in the file: the replay parts at a named field.
  std::string edited = text;
  const size_t draws = edited.find("\ndraws ") + 7;
  edited.replace(draws, edited.find_first_of(" \n", draws) - draws, "0.5");
  std::ostringstream out2, err2;
  EXPECT_EQ(checkText(edited, out2, err2), 1);
  EXPECT_NE(err2.str().find("the replay differs at /"), std::string::npos) << err2.str();
}

TEST(Recorder, AQuitEndsTheFileAfterTheStateItLeaves) {
  const std::string path = scratchPath("quit.scn");
  {
    RecordedGame g(path);
    g.play(50);
    g.run({HandlerCall::Quit}, [&] { g.game->cmdQuit_Click(); });
    g.recorder.finish(g.field);
  }
  const std::string text = readAll(path);
  EXPECT_TRUE(text.ends_with("\nquit\n")) << text.substr(text.size() - 40);
  std::ostringstream out, err;
  EXPECT_EQ(checkText(text, out, err), 0) << err.str();
}

TEST(Recorder, AFileThatCannotBeWrittenCostsOneMessageAndThePlayGoesOn) {
  for (const std::string& path : {std::string("/dev/full"), scratchPath("no/such/folder/game.scn")}) {
    SCOPED_TRACE(path);
    ::testing::internal::CaptureStderr();
    RecordedGame g(path);
    for (int second = 0; second < 3; ++second) {
      g.play(100);
      g.recorder.flush();
    }
    g.recorder.finish(g.field);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing on without recording"), std::string::npos) << said;
  }
}
