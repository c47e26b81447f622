// pirunamo-sim: runs a scenario against the game rules and prints the playfield's state, or
// checks a recording of the game against the states the window recorded in it.
#include <iostream>
#include <sstream>
#include <string_view>

#include "tools/check.h"
#include "tools/scenario.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!check && (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with("--")))) {
    std::cerr << "usage: pirunamo-sim [SCENARIO] | pirunamo-sim --check RECORDING\n";
    return 2;
  }
  if (argc == 1) return pirunamo::runScenario(std::cin, std::cout, std::cerr);
  std::string error;
  const std::optional<std::string> text = pirunamo::readScenarioFile(argv[check ? 2 : 1], error);
  if (!text) {
    std::cerr << "pirunamo-sim: " << error << '\n';
    return 2;
  }
  if (check) return pirunamo::checkRecording(*text, std::cout, std::cerr);
  std::istringstream in(*text);
  return pirunamo::runScenario(in, std::cout, std::cerr);
}
