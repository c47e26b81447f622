// The command line as every front end reads it: what it plays, what it prints, and the one line and
// status 2 for what it cannot take.
#include "session/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pirunamo {
namespace {

// Puts the program's name in front, as in argv, so the rows list only what follows it. The two
// toolkit options stand for both kinds: platform takes a value, while sync leaves that member at
// its default and takes none. args is a copy, so a row stays as written.
std::variant<CommandLineEnd, PlayOptions> read(std::vector<std::string> args) {
  args.insert(args.begin(), "pirunamo");
  constexpr ToolkitOption kToolkit[] = {{"platform", true}, {"sync"}};
  return readCommandLine(args, kToolkit);
}

TEST(CommandLine, RefusesWhatItCannotTakeInOneLine) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } rows[] = {
      {{"--bogus"}, "unknown option '--bogus' (try --help)"},
      {{"-x"}, "unknown option '-x' (try --help)"},
      {{"--bogus=1"}, "unknown option '--bogus' (try --help)"},
      {{"--record"}, "option '--record' needs a file (try --help)"},
      {{"--replay="}, "option '--replay' needs a file (try --help)"},
      {{"--help=yes"}, "option '--help' takes no value (try --help)"},
      {{"--sync=1"}, "option '--sync' takes no value (try --help)"},
      {{"--platform"}, "option '--platform' needs a value (try --help)"},
      {{"extra"}, "unexpected argument 'extra' (try --help)"},
      {{"--", "--help"}, "unexpected argument '--help' (try --help)"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
      // An option's problem is said before a stray argument's, whatever their order.
      {{"extra", "--bogus"}, "unknown option '--bogus' (try --help)"},
  };
  for (const auto& row : rows) {
    const auto got = read(row.args);
    // Stops the test here if options came back instead, since std::get on the wrong alternative
    // throws.
    ASSERT_TRUE(std::holds_alternative<CommandLineEnd>(got)) << row.line;
    const CommandLineEnd& end = std::get<CommandLineEnd>(got);
    EXPECT_EQ(end.status, 2);
    // The rows leave out what all the messages share, the program's name in front and the newline
    // at the end.
    EXPECT_EQ(end.err, "pirunamo: " + row.line + "\n");
    EXPECT_EQ(end.out, "");
  }
}

TEST(CommandLine, HelpAndVersionPrintAndEnd) {
  for (const std::string& help : {"--help", "-h", "-help"}) {
    // std::get throws if the arguments were read as something to play, which fails the test too.
    const auto end = std::get<CommandLineEnd>(read({help}));
    EXPECT_EQ(end.status, 0);
    EXPECT_TRUE(end.out.starts_with("Usage: pirunamo [options]\n"));
    // Walks the text a line at a time: next is the newline that ends the line starting at at, so
    // next - at is its length without the newline.
    for (std::size_t at = 0, next; at < end.out.size(); at = next + 1) {
      next = end.out.find('\n', at);
      EXPECT_LE(next - at, 80u) << "a line of --help is wider than 80 bytes";
    }
  }
  EXPECT_EQ(std::get<CommandLineEnd>(read({"-v"})).out, "pirunamo " PIRUNAMO_VERSION "\n");
}

TEST(CommandLine, GivesWhatToPlayWithValuesAsTheyAre) {
  const struct {
    std::vector<std::string> args;
    std::string record, replay;
  } rows[] = {
      {{}, "", ""},
      {{"--record", "-game.scn"}, "-game.scn", ""},  // the next argument, whatever it looks like
      {{"--replay=C:\\Users\\名前\\game.scn"}, "", "C:\\Users\\名前\\game.scn"},
      {{"-replay", "a", "--replay", "b"}, "", "b"},  // the last one given
      {{"--platform", "offscreen", "--sync", "--record", "r"}, "r", ""},
  };
  // A toolkit option's value has to be consumed with it: in the last row 'offscreen' would
  // otherwise be a stray argument and end in status 2. The row with two replays also shows that
  // one dash serves as well as two.
  for (const auto& row : rows) {
    const auto got = read(row.args);
    ASSERT_TRUE(std::holds_alternative<PlayOptions>(got));
    EXPECT_EQ(std::get<PlayOptions>(got).recordTo, row.record);
    EXPECT_EQ(std::get<PlayOptions>(got).replayFrom, row.replay);
  }
}

}  // namespace
}  // namespace pirunamo
