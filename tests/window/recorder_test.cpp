// A recording replays to the state the window had, and a recording that cannot be written costs the
// player one message and nothing else.
#include "record/recorder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/record_target.h"
#include "play/dispatch.h"
#include "rules/game.h"
#include "rules/system_seams.h"
#include "sim/scenario_run.h"
#include "support/play/no_banner.h"
#include "support/play/random_player.h"
#include "support/sound/quiet_cues.h"

using namespace pirunamo;
using namespace pirunamo::app;

namespace {

// A clock that moves on a second every hundred readings, so that the recording must follow it.
class MovingClock final : public Clock {
 public:
  OleDate now() override { return OleDate{45000.5 + (reads_++ / 100) / 86400.0}; }

 private:
  long long reads_ = 0;
};

struct RecordedGame {
  explicit RecordedGame(const std::string& path)
      : recorder(RecordTarget::choose(path)->open(), clock, random, sounds) {
    game = std::make_unique<Game>(field, Seams{recorder, recorder, recorder, recorder.banner(banner)});
    run({HandlerCall::Load});
  }
  // As a session runs a handler.
  void run(const HandlerCall& call) {
    recorder.begin();
    dispatch(*game, call);
    recorder.ran(call, field);
  }
  // The random player's next handlers, the same every time.
  void play(int handlers) {
    for (int n = 0; n < handlers; ++n) {
      const HandlerCall call = player.next(field);
      run(call);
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

// A path in the tests' folder with nothing there: a recording never replaces what a run before left.
std::string scratchPath(const char* name) {
  const std::string path = ::testing::TempDir() + name;
  std::filesystem::remove_all(path);
  return path;
}

}  // namespace

TEST(Recorder, ALongGameReplaysToEveryStateTheWindowRecorded) {
  const std::string path = scratchPath("long_game.scn");
  {
    RecordedGame g(path);
    g.play(9000);
    g.recorder.finish(g.field);
    g.play(100);  // a lost display's last words and then main's: the file has one end
    g.recorder.flush();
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
    g.run({HandlerCall::Quit});
    g.recorder.finish(g.field);
  }
  const std::string text = readAll(path);
  EXPECT_TRUE(text.ends_with("\nquit\n")) << text.substr(text.size() - 40);
  std::ostringstream out, err;
  EXPECT_EQ(checkText(text, out, err), 0) << err.str();
}

// /dev/full opens and fails on the first write; after either, the rest of the game keeps nothing.
TEST(Recorder, AFileThatCannotBeWrittenCostsOneMessageAndThePlayGoesOn) {
  for (const std::string& path : {std::string("/dev/full"), scratchPath("no/such/folder/game.scn")}) {
    SCOPED_TRACE(path);
    ::testing::internal::CaptureStderr();
    RecordedGame g(path);
    for (int second = 0; second < 3; ++second) {
      g.play(100);
      g.recorder.flush();
    }
    g.play(3000);  // past a dump, and well into the next
    EXPECT_EQ(g.recorder.heldBytes(), 0u);
    g.recorder.finish(g.field);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("playing on without recording"), std::string::npos) << said;
  }
}

// Whatever is already at the path stays as it was: a file, the file a link points to, the place a
// dangling link points to, a folder.
TEST(Recorder, NothingThatIsThereIsRecordedOver) {
  const std::string file = scratchPath("kept.scn"), target = scratchPath("target.scn");
  const std::string link = scratchPath("link.scn"), dangling = scratchPath("dangling.scn");
  const std::string nowhere = scratchPath("nowhere.scn"), folder = scratchPath("folder.scn");
  std::ofstream(file) << "the player's own file\n";
  std::ofstream(target) << "the link's target\n";
  std::filesystem::create_symlink(target, link);
  std::filesystem::create_symlink(nowhere, dangling);
  std::filesystem::create_directory(folder);
  const struct {
    std::string path;
    const char* said;
  } cases[] = {{file, "existing file"},
               {link, "existing symbolic link"},
               {dangling, "existing symbolic link"},
               {folder, "existing folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(RecordTarget::choose(c.path));
    EXPECT_EQ(
        ::testing::internal::GetCapturedStderr(),
        "pirunamo: will not record over the " + std::string(c.said) + " '" + c.path + "'; name a new file\n");
  }
  EXPECT_EQ(readAll(file), "the player's own file\n");
  EXPECT_EQ(readAll(target), "the link's target\n");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A file or a link that appears between the choice and the game's start is not replaced either.
TEST(Recorder, WhatAppearsAfterTheChoiceIsNotRecordedOver) {
  const std::string file = scratchPath("late.scn"), link = scratchPath("late_link.scn");
  const std::string target = scratchPath("late_target.scn");
  std::optional<RecordTarget> toFile = RecordTarget::choose(file), toLink = RecordTarget::choose(link);
  ASSERT_TRUE(toFile && toLink);
  std::ofstream(file) << "written since\n";
  std::ofstream(target) << "the link's target\n";
  std::filesystem::create_symlink(target, link);
  EXPECT_EQ(toFile->open().error, EEXIST);
  EXPECT_EQ(toLink->open().error, EEXIST);
  EXPECT_EQ(readAll(file), "written since\n");
  EXPECT_EQ(readAll(target), "the link's target\n");
}

// A FIFO is written only while a reader has it open: with none, the game is refused at once instead
// of waiting for one; with one, the reader gets the whole recording; a reader that goes away ends
// the recording and not the game.
TEST(Recorder, AFifoIsRecordedIntoWhileItsReaderReads) {
  const std::string fifo = scratchPath("game.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(RecordTarget::choose(fifo));
  EXPECT_EQ(
      ::testing::internal::GetCapturedStderr(),
      "pirunamo: cannot record to '" + fifo + "': no reader has the FIFO open; start the reader first\n");

  // A reader opened first, without waiting for a writer, then reading as cat would.
  const auto openReader = [&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(fd, 0);
    return fd;
  };
  int reader = openReader();
  std::string text;
  {
    RecordedGame g(fifo);
    ::fcntl(reader, F_SETFL, 0);
    std::thread reading([&] {
      char chunk[4096];
      for (ssize_t n; (n = ::read(reader, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
    });
    for (int second = 0; second < 3; ++second) {
      g.play(1000);
      g.recorder.flush();
    }
    g.recorder.finish(g.field);
    reading.join();
    ::close(reader);
  }
  std::ostringstream out, err;
  EXPECT_EQ(checkText(text, out, err), 0) << err.str();
  EXPECT_NE(out.str().find("all 2 recorded states"), std::string::npos) << out.str();

  reader = openReader();
  ::testing::internal::CaptureStderr();
  RecordedGame g(fifo);
  g.play(100);
  g.recorder.flush();
  ::close(reader);
  g.play(100);
  g.recorder.flush();
  g.play(3000);
  EXPECT_EQ(g.recorder.heldBytes(), 0u);
  g.recorder.finish(g.field);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "pirunamo: cannot write the recording '" + fifo +
                                                          "': Broken pipe; playing on without recording\n");
}
