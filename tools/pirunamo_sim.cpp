// pirunamo-sim: runs a scenario against the game rules and prints the playfield's state.
#include <fstream>
#include <iostream>

#include "tools/scenario.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  if (argc > 2) {
    std::cerr << "usage: pirunamo-sim [SCENARIO]\n";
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
