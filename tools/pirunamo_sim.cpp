// pirunamo-sim: runs a scenario against the game rules and prints the playfield's state, or
// checks a recording of the game against the states the window recorded in it.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "tools/check.h"
#include "tools/scenario.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc == 3 && std::string_view(argv[1]) == "--check") {
    std::ifstream file(argv[2], std::ios::binary);
    std::ostringstream text;
    if (!file || !(text << file.rdbuf())) {
      std::cerr << "pirunamo-sim: cannot read '" << argv[2] << "'\n";
      return 2;
    }
    return pirunamo::checkRecording(text.str(), std::cout, std::cerr);
  }
  if (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with("--"))) {
    std::cerr << "usage: pirunamo-sim [SCENARIO] | pirunamo-sim --check RECORDING\n";
    return 2;
  }
  if (argc == 2) {
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
      std::cerr << "pirunamo-sim: cannot read '" << argv[1] << "'\n";
      return 2;
    }
    return pirunamo::runScenario(file, std::cout, std::cerr);
  }
  return pirunamo::runScenario(std::cin, std::cout, std::cerr);
}
