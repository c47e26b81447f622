/*
 * Turns the system's precise file time into Unix milliseconds and prints it when an environment
 * variable is set.
 */
#include "windows/first_frame.h"

#include <windows.h>

#include <cstdio>

#include "windows/console.h"

namespace pirunamo::win {

void sayFirstFrame() {
  if (!GetEnvironmentVariableW(L"PIRUNAMO_FIRST_FRAME", nullptr, 0)) return;
  FILETIME t;
  GetSystemTimePreciseAsFileTime(&t);
  // 100 ns steps since 1601, less the steps to 1970.
  const unsigned long long steps =
      (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  char line[64];
  // Ten thousand 100 ns steps make one ms, so 12345 steps print as 1.234 or 1.235.
  std::snprintf(line, sizeof line, "first frame at %.3f", (steps - 116444736000000000ULL) / 1e4);
  printLine(line);
}

}  // namespace pirunamo::win
