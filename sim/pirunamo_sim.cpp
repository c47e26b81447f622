// pirunamo-sim: runs a scenario against the game rules and prints the playfield's state, or
// checks a recording of the game against the states the window recorded in it.
#include <cstdio>
#include <iostream>
#include <new>
#include <string_view>

#include "record/text.h"
#include "sim/scenario_run.h"

namespace {

int run(bool check, const char* path) {
  std::FILE* file = stdin;
  std::string name = "standard input";
  if (path) {
    name = pirunamo::quotedPath(path);
    if (!(file = pirunamo::openToRead(path, "pirunamo-sim"))) return 2;
  }
  pirunamo::LineSource lines(file);
  const int status = check ? pirunamo::checkRecording(lines, std::cout, std::cerr, name)
                           : pirunamo::runScenario(lines, std::cout, std::cerr, name);
  if (path) std::fclose(file);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
  if (!check && (argc > 2 || (argc == 2 && std::string_view(argv[1]).starts_with("--")))) {
    std::cerr << "usage: pirunamo-sim [SCENARIO] | pirunamo-sim --check RECORDING\n";
    return 2;
  }
  try {
    return run(check, argc == 1 ? nullptr : argv[check ? 2 : 1]);
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "pirunamo-sim: out of memory\n";
    return 2;
  }
}
