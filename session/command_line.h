// The game's command line as every front end reads it, before any window exists: --help, --version,
// --record FILE and --replay FILE, with one line and status 2 for anything it cannot take.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace pirunamo {

// What the player asked for, when it is to play.
struct PlayOptions {
  std::string recordTo;    // --record FILE: every call into the rules written to FILE
  std::string replayFrom;  // --replay FILE: a recorded game played back
};

// An option of the front end's toolkit that the game passes over (Qt's -platform NAME, -sync).
struct ToolkitOption {
  std::string_view name;
  bool takesValue = false;
};

// What reading the command line came to: the exit status and the text to print (--help and
// --version on standard output, a refusal's one line on standard error), or what to play.
struct CommandLineEnd {
  int status = 0;
  std::string out, err;
};

// args: UTF-8, the program's name first. An option is named with one dash or two, its value after
// `=` or as the next argument whatever that looks like; `--` ends the options.
std::variant<CommandLineEnd, PlayOptions> readCommandLine(std::span<const std::string> args,
                                                          std::span<const ToolkitOption> toolkit = {});

}  // namespace pirunamo
