/*
 * Turns the program's arguments into either play options or an end carrying a status and a text.
 * Arguments are read left to right, and the first bad option ends the reading, so --help does not
 * rescue it wherever it stands. Stray arguments, then help, version and the clash of --record with
 * --replay are judged only after the whole line has been read.
 */
#include "session/command_line.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace pirunamo {
namespace {

struct Option {
  std::vector<std::string_view> names;
  std::string_view value;  // the value's name in messages; empty: takes none
  bool own = true;         // the game's, whose value may not be empty
};

// Every line fits 80 columns, counted in bytes, which are never fewer than columns.
constexpr std::string_view kHelp =
    "Usage: pirunamo [options]\n"
    "ピルナモ！ (Pirunamo!): steer the mermaid with the arrow keys, drop the\n"
    "spear with the mouse, and strike all five jellyfish before one eats her.\n"
    "\n"
    "Options:\n"
    "  -h, --help       Show this help.\n"
    "  -v, --version    Show the version.\n"
    "  --record <file>  Record every move of the game in <file>, for --replay.\n"
    "  --replay <file>  Play back the game recorded in <file>; your own keys and\n"
    "                   clicks are ignored.\n";

CommandLineEnd refused(std::string why) { return {2, {}, "pirunamo: " + why + "\n"}; }

}  // namespace

std::variant<CommandLineEnd, PlayOptions> readCommandLine(std::span<const std::string> args,
                                                          std::span<const ToolkitOption> toolkit) {
  // Places 0 to 3 are fixed, as the end of the function reads them by number. Toolkit options go
  // behind them, so a shared name finds the game's option first.
  std::vector<Option> options{
      {{"h", "help"}, {}}, {{"v", "version"}, {}}, {{"record"}, "file"}, {{"replay"}, "file"}};
  for (const ToolkitOption& t : toolkit) options.push_back({{t.name}, t.takesValue ? "value" : "", false});
  std::vector<std::optional<std::string>> given(options.size());
  std::optional<std::string> positional;
  bool optionsEnd = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnd || !arg.starts_with('-') || arg == "-") {
      if (!positional) positional = arg;
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string typed = arg.substr(0, equals);
    // One dash or two mean the same, and only the first equals sign splits: -record=a=b gives the
    // name record and the value a=b.
    const std::string_view name = std::string_view(typed).substr(typed.starts_with("--") ? 2 : 1);
    const auto option = std::find_if(options.begin(), options.end(), [&](const Option& o) {
      return std::find(o.names.begin(), o.names.end(), name) != o.names.end();
    });
    if (option == options.end()) return refused("unknown option '" + typed + "' (try --help)");
    const bool attached = equals != std::string::npos;
    std::string value;
    if (option->value.empty()) {
      if (attached) return refused("option '" + typed + "' takes no value (try --help)");
    } else {
      if (!attached) ++i;  // the next argument is the value, whatever it looks like
      if (i < args.size()) value = attached ? arg.substr(equals + 1) : args[i];
      // i equals args.size() here only when a detached value is missing. An empty value, as in
      // --record=, is refused for the game's options but accepted for the toolkit's.
      if (i == args.size() || (option->own && value.empty()))
        return refused("option '" + typed + "' needs a " + std::string(option->value) + " (try --help)");
    }
    // A repeated option keeps its last value; a flag stores an empty string, which still counts as
    // given.
    given[static_cast<std::size_t>(option - options.begin())] = value;
  }
  if (positional) return refused("unexpected argument '" + *positional + "' (try --help)");
  if (given[0]) return CommandLineEnd{0, std::string(kHelp), {}};
  if (given[1]) return CommandLineEnd{0, "pirunamo " PIRUNAMO_VERSION "\n", {}};
  if (given[2] && given[3]) return refused("--record and --replay cannot be used together");
  // An empty string can only mean that the option was not given, as empty file names were refused
  // above.
  return PlayOptions{given[2].value_or(""), given[3].value_or("")};
}

}  // namespace pirunamo
