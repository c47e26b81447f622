// The Windows program's comparison under Wine: an empty window of the game's client size and style
// that repaints its whole client area from a DIB every 30 ms and every 50 ms, paced by due times as
// the game's loop is, and says its first frame as the game does (PIRUNAMO_FIRST_FRAME).
//   windows_empty_window
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "layout/looks.h"
#include "windows/first_frame.h"

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr int kWidth = 380, kHeight = 323;

std::vector<uint32_t> pixels(kWidth* kHeight);
bool ticking = false;

double now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      // Painted as the game's window paints its frame.
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(window, &ps);
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      SetStretchBltMode(dc, COLORONCOLOR);
      StretchDIBits(dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, pixels.data(), &info, DIB_RGB_COLORS,
                    SRCCOPY);
      EndPaint(window, &ps);
      if (!ticking) {
        ticking = true;
        pirunamo::win::sayFirstFrame();
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, w, l);
  }
}

// The next due time of a timer of period ms: a late tick runs once and the schedule re-phases.
double following(double due, double period, double at) {
  return due + period > at ? due + period : at + period;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const auto [r, g, b] = pirunamo::layout::kWindowColour;
  std::fill(pixels.begin(), pixels.end(), (uint32_t{r} << 16) | (uint32_t{g} << 8) | b);
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = procedure;
  c.hInstance = instance;
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.lpszClassName = L"empty";
  if (!RegisterClassExW(&c)) return 2;
  RECT area{0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&area, kStyle, FALSE, 0);
  // The client area opens where the game's does.
  const HWND window =
      CreateWindowExW(0, L"empty", L"empty window", kStyle, pirunamo::layout::kOpenLeft + area.left,
                      pirunamo::layout::kOpenTop + area.top, area.right - area.left, area.bottom - area.top,
                      nullptr, nullptr, instance, nullptr);
  if (!window) return 2;
  ShowWindow(window, show);
  UpdateWindow(window);
  timeBeginPeriod(1);
  double swim = 0, swarm = 0;
  uint32_t frames = 0;
  MSG message{};
  for (;;) {
    const double at = now();
    if (ticking && swim == 0) swim = at + 30, swarm = at + 50;
    const double due = ticking ? std::min(swim, swarm) : INFINITY;
    const DWORD wait = std::isinf(due) ? INFINITE : static_cast<DWORD>(std::max(0.0, std::ceil(due - at)));
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (ticking && now() >= due) {
      const double t = now();
      if (t >= swim) swim = following(swim, 30, t);
      if (t >= swarm) swarm = following(swarm, 50, t);
      // One pixel changes, so that the picture moves as the game's does.
      pixels[0] = ++frames;
      InvalidateRect(window, nullptr, FALSE);
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        timeEndPeriod(1);
        return 0;
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}
