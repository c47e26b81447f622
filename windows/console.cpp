/*
 * Looks up the stream's handle anew for each line, so a line written after attachStreams goes to
 * the console it put in place. When a line can't be written, writeLine returns false. Only
 * sayFatal acts on that; printLine and sayLine let the line drop.
 */
#include "windows/console.h"

#include <windows.h>

#include <string>

#include "windows/text.h"

namespace pirunamo::win {
namespace {

bool leadsSomewhere(HANDLE h) {
  return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

bool writeLine(DWORD stream, std::string_view line) {
  const HANDLE h = GetStdHandle(stream);
  if (!leadsSomewhere(h)) return false;
  std::string text(line);
  text += '\n';
  DWORD mode = 0, done = 0;
  // GetConsoleMode succeeds only on a console, so a pipe or a file gets the UTF-8 bytes as they
  // are.
  if (GetConsoleMode(h, &mode)) {
    const std::wstring w = wide(text);
    return WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &done, nullptr);
  }
  return WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
}

}  // namespace

void attachStreams() {
  if (leadsSomewhere(GetStdHandle(STD_ERROR_HANDLE))) return;
  // Fails when the parent has no console; the streams then stay as they were.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  for (DWORD stream : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (out != INVALID_HANDLE_VALUE) SetStdHandle(stream, out);
  }
}

void printLine(std::string_view line) { writeLine(STD_OUTPUT_HANDLE, line); }
void sayLine(std::string_view line) { writeLine(STD_ERROR_HANDLE, line); }

void sayFatal(std::string_view line) {
  if (!writeLine(STD_ERROR_HANDLE, line))
    MessageBoxW(nullptr, wide(line).c_str(), L"ピルナモ！", MB_OK | MB_ICONERROR);
}

}  // namespace pirunamo::win
