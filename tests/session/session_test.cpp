// The session with no front end: what it records checks and replays to the same state, its timers'
// pace, its keys and presses, its replays of good and bad recordings, and 終わる.
#include "session/session.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "play/check_run.h"
#include "rules/system_seams.h"
#include "support/play/no_banner.h"

using namespace pirunamo;
using Button = layout::WidgetStates::Button;

namespace {

class FixedClock final : public Clock {
 public:
  OleDate now() override { return *toOleDate({2026, 12, 13, 9, 30, 0}); }
};

nlohmann::json stateOf(const Session& s) { return nlohmann::json::parse(s.state()); }

// What a session's calls said: the cues, titles and lines, and how a replay ended.
struct Heard {
  std::vector<std::string> cues, titles, said;
  std::string finalState;
  void operator()(const Changes& c) {
    if (!c.cue.empty()) cues.push_back(c.cue);
    if (!c.title.empty()) titles.push_back(c.title);
    said.insert(said.end(), c.said.begin(), c.said.end());
    if (!c.finalState.empty()) finalState = c.finalState;
  }
};

// A session with a fixed clock and seed, recorded into memory, started at 0.
struct Fixture {
  FixedClock clock;
  SystemRandom random{7};
  NoBanner banner;
  Heard heard;
  Session game{Session::Play{clock, random, Session::Play::Record::InMemory}};
  Fixture() { heard(game.start(0, banner)); }

  // A replay of text started at now, its changes heard.
  std::unique_ptr<Session> replay(const std::string& text, double now) {
    auto s = std::make_unique<Session>(Session::PlayBack{"the recording", {}, nullptr, text});
    heard(s->start(now, banner));
    return s;
  }
  // Clicks at a pixel: pressed and released there.
  static void click(Session& s, double x, double y) {
    s.pointerDown(x, y, MouseButton::Left);
    s.pointerUp(x, y, MouseButton::Left);
  }
  // Runs the game's timers to ms, calling in every millisecond.
  static void runTo(Session& s, double& now, double ms) {
    for (; now < ms; now += 1) s.advance(now);
  }
};

constexpr MouseButton kButtons[] = {MouseButton::Left, MouseButton::Middle, MouseButton::Right};

constexpr double kRetryX = 244, kRetryY = 264, kQuitX = 344, kQuitY = 296;  // the buttons' centres

// Plays a session as a player might, from its keys, presses and buttons, with time passing.
void playAtRandom(Session& s, double& now, uint32_t seed, int moves) {
  static const char* const keys[] = {"ArrowLeft", "ArrowUp", "ArrowRight", "ArrowDown", "Numpad7", "Numpad3",
                                     "Digit9",    "KeyU",    "KeyL",       "Space",     "Enter",   "KeyZ"};
  std::mt19937 r(seed);
  for (int i = 0; i < moves; ++i) {
    Fixture::runTo(s, now, now + std::uniform_int_distribution(1, 200)(r));
    const int what = std::uniform_int_distribution(0, 9)(r);
    if (what < 6) {
      s.keyUp(keys[std::uniform_int_distribution<size_t>(0, std::size(keys) - 1)(r)], what != 0);
    } else if (what < 9) {
      const double x = std::uniform_real_distribution(-5.0, 385.0)(r),
                   y = std::uniform_real_distribution(-5.0, 330.0)(r);
      s.pointerDown(x, y, kButtons[what - 6]);
      s.pointerMove(x + 3, y + 2);
      s.pointerUp(x + 3, y + 2, kButtons[what - 6]);
    } else if (!s.field().Timer1.Enabled) {
      Fixture::click(s, kRetryX, kRetryY);
    }
  }
}

}  // namespace

TEST(Session, ARecordingChecksAndReplaysToTheStateItWasRecordedIn) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    Fixture f;
    double now = 0;
    playAtRandom(f.game, now, seed, 300);
    const std::string text = f.game.recording();
    LineSource lines(text);
    const CheckOutcome check = checkOutcome(lines, "the recording");
    ASSERT_EQ(check.status, 0) << check.line << "\n" << text;
    ASSERT_FALSE(Session::check(text));

    const std::unique_ptr<Session> replay = f.replay(text, now);
    EXPECT_TRUE(replay->replaying());
    // The player's own input runs nothing while it plays.
    replay->keyUp("ArrowLeft", true);
    Fixture::click(*replay, 100, 100);
    for (double t = now; !replay->replayEnded() && t < now + 3e6; t += 5) f.heard(replay->advance(t));
    ASSERT_TRUE(replay->replayEnded());
    EXPECT_EQ(replay->replayStatus(), Replay::AsRecorded) << f.heard.said.back();
    EXPECT_EQ(stateOf(*replay), stateOf(f.game)) << "seed " << seed;
    EXPECT_EQ(nlohmann::json::parse(f.heard.finalState), stateOf(f.game));
    EXPECT_EQ(f.heard.titles.front(), "ピルナモ！ — replaying");
    EXPECT_EQ(f.heard.titles.back(), "ピルナモ！ — replay ended as recorded");
  }
}

TEST(Session, AReplayThatDepartsFromItsRecordingPlaysOnAndSaysWhere) {
  Fixture f;
  double now = 0;
  playAtRandom(f.game, now, 4, 40);
  std::string text = f.game.recording();
  // The last recorded state says the mermaid stood elsewhere.
  const size_t at = text.rfind("\"imgLurro\":{\"Left\":");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 19, "1");
  ASSERT_FALSE(Session::check(text));  // a departure is no reason to refuse it
  const std::unique_ptr<Session> replay = f.replay(text, now);
  for (double t = now; !replay->replayEnded() && t < now + 3e6; t += 5) f.heard(replay->advance(t));
  EXPECT_EQ(replay->replayStatus(), Replay::Departed);
  EXPECT_EQ(f.heard.titles.back(), "ピルナモ！ — replay ended, departed from the recording");
  EXPECT_TRUE(f.heard.said.front().starts_with("the replay departs from the recording at line "))
      << f.heard.said.front();
}

TEST(Session, StatesWithNoTickBetweenThemReplayASliceAtEachCall) {
  Fixture f;
  std::string text = "draws 0.1\nload\n";
  for (int i = 0; i < 5 * Replay::kWorkPerAdvance; ++i) text += "dump\n";
  const std::unique_ptr<Session> replay = f.replay(text, 0);
  int calls = 0;
  for (double t = 0; !replay->replayEnded() && calls < 100; t += 5, ++calls) {
    f.heard(replay->advance(t));
    if (!replay->replayEnded()) {
      EXPECT_LE(replay->nextDueMs(), t + 5);  // the rest is due at once
    }
  }
  EXPECT_EQ(calls, 6);
  EXPECT_EQ(replay->replayStatus(), Replay::AsRecorded);
}

TEST(Session, TimersKeepTheirPaceAndAStallBringsOneLateTickOfEach) {
  Fixture f;
  std::vector<double> swims, swarms;
  auto at = [&](double now) {
    const int ran = f.game.advance(now).ticks;
    if (ran & Changes::kSwim) swims.push_back(now);
    if (ran & Changes::kSwarm) swarms.push_back(now);
  };
  for (double now = 0; now <= 100; now += 1) at(now);
  EXPECT_EQ(swims, (std::vector<double>{30, 60, 90}));
  EXPECT_EQ(swarms, (std::vector<double>{50, 100}));
  EXPECT_EQ(f.game.nextDueMs(), 120);
  swims.clear();
  swarms.clear();
  at(5000);  // a hidden tab
  at(5000);
  at(5029);
  at(5030);
  EXPECT_EQ(swims, (std::vector<double>{5000, 5030}));
  EXPECT_EQ(swarms, (std::vector<double>{5000}));
}

TEST(Session, ATimerEnabledBetweenTicksStartsItsPeriodAtTheNextAdvance) {
  Fixture f;
  double now = 0;
  while (f.game.field().Timer1.Enabled) Fixture::runTo(f.game, now, now + 1000);
  EXPECT_EQ(f.game.nextDueMs(), std::numeric_limits<double>::infinity());
  Fixture::click(f.game, kRetryX, kRetryY);  // long after the last tick: もう一度 enables both timers
  EXPECT_LT(f.game.nextDueMs(), now);        // the front end calls at once
  now += 60000;
  EXPECT_EQ(f.game.advance(now).ticks, 0);  // no tick for the time the game stood still
  EXPECT_EQ(f.game.nextDueMs(), now + 30);
  EXPECT_EQ(f.game.advance(now + 30).ticks, Changes::kSwim);
  EXPECT_EQ(f.game.advance(now + 50).ticks, Changes::kSwarm);
}

TEST(Session, KeysOfTheTableSteerOnRelease) {
  struct Case {
    const char* code;
    bool numLock;
    int direction;
  };
  const Case cases[] = {
      {"ArrowLeft", true, 4}, {"ArrowUp", true, 8},  {"Numpad7", true, 7}, {"Numpad8", false, 8},
      {"Numpad1", true, 1},   {"Numpad6", false, 6}, {"Digit8", true, 8},  {"KeyU", true, 4},
      {"KeyO", true, 6},      {"KeyJ", true, 1},     {"KeyK", true, 2},    {"KeyL", true, 3},
  };
  Fixture f;
  for (const Case& c : cases) {
    f.game.keyUp(c.code, c.numLock);
    EXPECT_EQ(stateOf(f.game)["direction"], c.direction) << c.code << (c.numLock ? "" : " without Num Lock");
  }
  const auto before = stateOf(f.game)["direction"];
  f.game.keyUp("KeyZ", true);  // a key the game has no use for changes nothing
  EXPECT_EQ(stateOf(f.game)["direction"], before);
}

TEST(Session, PressesGoWhereTheLayoutSends) {
  Fixture f;
  double now = 0;
  // While a game plays the buttons are hidden: a press there is the window's own.
  Fixture::click(f.game, kQuitX, kQuitY);
  EXPECT_FALSE(f.game.ended());
  EXPECT_NE(f.game.recording().find("\npress 5160 4440\n"), std::string::npos);
  // The spear's box starts a drag that shows an outline where it would go, and runs nothing.
  const layout::PixelRect spear =
      layout::pxRect(f.game.field().Picture1[0].Left, f.game.field().Picture1[0].Top,
                     f.game.field().Picture1[0].Width, f.game.field().Picture1[0].Height);
  const std::string recorded = f.game.recording();
  f.game.pointerDown(spear.x + 2, spear.y + 2, MouseButton::Left);
  f.game.pointerMove(spear.x + 12, spear.y - 8);
  ASSERT_TRUE(f.game.widgets().outline);
  EXPECT_EQ(f.game.widgets().outline->x, spear.x + 10);
  EXPECT_EQ(f.game.widgets().outline->y, spear.y - 10);
  f.game.pointerUp(spear.x + 12, spear.y - 8, MouseButton::Left);
  EXPECT_FALSE(f.game.widgets().outline);
  EXPECT_EQ(f.game.recording(), recorded);
  // Once a game has ended: a press let go off もう一度 is no click, one let go on it starts a game.
  while (f.game.field().Timer1.Enabled) Fixture::runTo(f.game, now, now + 1000);
  f.game.pointerDown(kRetryX, kRetryY, MouseButton::Left);
  EXPECT_EQ(f.game.widgets().down, Button::Retry);
  f.game.pointerUp(kRetryX + 200, kRetryY, MouseButton::Left);
  EXPECT_FALSE(f.game.field().Timer1.Enabled);
  f.game.pointerDown(kRetryX, kRetryY, MouseButton::Right);  // the right button clicks nothing
  f.game.pointerUp(kRetryX, kRetryY, MouseButton::Right);
  EXPECT_FALSE(f.game.field().Timer1.Enabled);
  Fixture::click(f.game, kRetryX, kRetryY);
  EXPECT_TRUE(f.game.field().Timer1.Enabled);
}

TEST(Session, TheFocusMovesThroughTheShownButtons) {
  Fixture f;
  f.game.moveFocus(false);  // no button shows: the window keeps it
  EXPECT_EQ(f.game.widgets().focus, Button::None);
  double now = 0;
  while (f.game.field().Timer1.Enabled) Fixture::runTo(f.game, now, now + 1000);
  // The window, 終わる and もう一度 in turn, and round again backwards.
  const std::pair<bool, Button> steps[] = {
      {false, Button::Quit}, {false, Button::Retry}, {false, Button::None}, {true, Button::Retry},
      {true, Button::Quit},  {true, Button::None},   {true, Button::Retry}};
  for (const auto& [back, focus] : steps) {
    EXPECT_TRUE(f.game.moveFocus(back).shown);
    EXPECT_EQ(f.game.widgets().focus, focus);
  }
  f.game.keyUp("Space", true);  // clicks もう一度: a new game, its buttons hidden and out of the chain
  EXPECT_TRUE(f.game.field().Timer1.Enabled);
  EXPECT_EQ(f.game.widgets().focus, Button::None);
  EXPECT_FALSE(f.game.moveFocus(false).shown);
}

TEST(Session, QuitEndsTheGameAndTheRecording) {
  Fixture f;
  double now = 0;
  while (f.game.field().Timer1.Enabled) Fixture::runTo(f.game, now, now + 1000);
  Fixture::click(f.game, kQuitX, kQuitY);
  EXPECT_TRUE(f.game.ended());
  EXPECT_EQ(f.game.nextDueMs(), std::numeric_limits<double>::infinity());
  const std::string text = f.game.recording();
  EXPECT_TRUE(text.ends_with("\nquit\n")) << text.substr(text.size() - 100);
  f.game.keyUp("ArrowLeft", true);  // nothing runs after it
  EXPECT_EQ(f.game.recording(), text);
  LineSource lines(text);
  EXPECT_EQ(checkOutcome(lines, "the recording").status, 0);
}

TEST(Session, ABadRecordingGetsTheCheckersOneLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"draws 0.1\nload\nfly 3\n", "line 3: unknown command 'fly'"},
      {"", "line 1: the recording ends before its 'load'"},
      {"draws 0.1 0.5 0.9 0.3 0.7 0.2 0.6\nload\n",
       "no recorded state to check (a `dump` line followed by a `# {...}` comment)"},
  };
  for (const auto& [text, message] : cases) EXPECT_EQ(Session::check(text), message) << text;
}
