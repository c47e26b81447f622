// Prints the text of the tip that the game's window shows, for the tests that read it under Wine,
// where the tip's X window carries no text: nothing when none shows, status 2 with no game window.

// windows.h comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
#include <cstdio>
#include <string>

#include "windows/text.h"

int wmain() {
  struct Search {
    HWND owner, tip;
  } search{FindWindowW(L"pirunamo", nullptr), nullptr};
  if (!search.owner) return 2;
  EnumWindows(
      [](HWND w, LPARAM l) {
        auto* s = reinterpret_cast<Search*>(l);
        wchar_t name[32];
        if (GetWindow(w, GW_OWNER) != s->owner || !GetClassNameW(w, name, 32) ||
            lstrcmpiW(name, TOOLTIPS_CLASSW) != 0)
          return TRUE;
        s->tip = w;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (!search.tip || !IsWindowVisible(search.tip)) return 0;
  // A tip answers WM_GETTEXT with the text it shows.
  std::wstring text(1024, L'\0');
  text.resize(SendMessageW(search.tip, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
  std::fputs(pirunamo::win::narrow(text).c_str(), stdout);
  return 0;
}
