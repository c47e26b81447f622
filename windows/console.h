// Where the program's lines go: its standard streams when it has them (a console it was started from,
// a pipe, a file), and a fatal line in a message box when it has none, as from Explorer.
#pragma once

#include <string_view>

namespace pirunamo::win {

// Takes the console of the program that started this one, when its standard streams lead nowhere.
void attachStreams();
// A line on standard output or standard error, UTF-8; a console gets it as UTF-16.
void printLine(std::string_view line);
void sayLine(std::string_view line);
// A line the player must see before the program ends: standard error, or else a message box.
void sayFatal(std::string_view line);

}  // namespace pirunamo::win
