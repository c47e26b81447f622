#include "windows/field_window.h"

// windows.h comes before the headers that build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <timeapi.h>
#include <windowsx.h>
// clang-format on
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "art/pixels.h"
#include "layout/looks.h"
#include "layout/pointing.h"
#include "windows/console.h"
#include "windows/first_frame.h"
#include "windows/resources/resource_ids.h"
#include "windows/text.h"

namespace pirunamo::win {
namespace {

constexpr wchar_t kClass[] = L"pirunamo";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr int kWidth = frame::Frame::kWidth, kHeight = frame::Frame::kHeight;
constexpr UINT_PTR kTipTimer = 1, kTickTimer = 2, kFlushTimer = 3;
constexpr UINT kTipDelayMs = 700;          // as long as the desktop's tips wait
constexpr UINT kModalTickMs = 5;           // while a move or the system menu holds the message loop
constexpr UINT kAfterFirstFrame = WM_APP;  // posted once the first frame is up

// Whole device pixels for each of the field's at a monitor's DPI: 150 % and 175 % take 2, 125 % takes 1.
int scaleFor(UINT dpi) { return std::max(1, static_cast<int>((dpi + 48) / 96)); }

int16_t shiftState() {
  const auto down = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return static_cast<int16_t>((down(VK_SHIFT) ? 1 : 0) | (down(VK_CONTROL) ? 2 : 0) |
                              (down(VK_MENU) ? 4 : 0));
}

MouseButton buttonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return MouseButton::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return MouseButton::Middle;
    default: return MouseButton::Other;
  }
}

// The pointer's picture scaled by whole pixels, with its hotspot scaled too.
HCURSOR scaledCursor(int scale) {
  const layout::PointerLook& look = layout::pointerLook(layout::Pointer::Star);
  const art::Pixels p = art::pixels(std::string(look.picture) + ".png");
  if (p.rgba.empty()) return LoadCursorW(nullptr, IDC_ARROW);
  const int w = p.width * scale, h = p.height * scale;
  BITMAPV5HEADER head{};
  head.bV5Size = sizeof head;
  head.bV5Width = w;
  head.bV5Height = -h;
  head.bV5Planes = 1;
  head.bV5BitCount = 32;
  head.bV5Compression = BI_BITFIELDS;
  head.bV5RedMask = 0x00FF0000;
  head.bV5GreenMask = 0x0000FF00;
  head.bV5BlueMask = 0x000000FF;
  head.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  const HDC screen = GetDC(nullptr);
  const HBITMAP colour =
      CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&head), DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  if (!colour) return LoadCursorW(nullptr, IDC_ARROW);
  auto* out = static_cast<uint8_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* from = &p.rgba[(static_cast<std::size_t>(y / scale) * p.width + x / scale) * 4];
      uint8_t* to = out + (static_cast<std::size_t>(y) * w + x) * 4;
      const unsigned a = from[3];  // premultiplied, as the cursor's alpha wants it
      to[0] = static_cast<uint8_t>(from[2] * a / 255);
      to[1] = static_cast<uint8_t>(from[1] * a / 255);
      to[2] = static_cast<uint8_t>(from[0] * a / 255);
      to[3] = static_cast<uint8_t>(a);
    }
  const HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
  ICONINFO info{FALSE, static_cast<DWORD>(look.hotX * scale), static_cast<DWORD>(look.hotY * scale), mask,
                colour};
  const HCURSOR cursor = CreateIconIndirect(&info);
  DeleteObject(mask);
  DeleteObject(colour);
  return cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
}

}  // namespace

FieldWindow::FieldWindow(Session& session, WaveVoice& voice)
    : session_(session),
      voice_(voice),
      frame_(session.field(), session.credit()),
      rgba_(frame::Frame::kBytes),
      bgra_(frame::Frame::kBytes) {}

FieldWindow::~FieldWindow() {
  if (window_) DestroyWindow(window_);
  if (cursor_) DestroyCursor(cursor_);
  if (tipFont_) DeleteObject(tipFont_);
}

double FieldWindow::now() {
  static const double perMs = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / perMs;
}

bool FieldWindow::open(HINSTANCE instance, int show) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.lpfnWndProc = procedure;
  c.hInstance = instance;
  c.hIcon =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  c.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                            GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  c.lpszClassName = kClass;
  if (!RegisterClassExW(&c)) {
    sayFatal("pirunamo: cannot open the game window: its window class was refused");
    return false;
  }
  window_ = CreateWindowExW(0, kClass, wide(session_.title()).c_str(), kStyle, layout::kOpenLeft,
                            layout::kOpenTop, kWidth, kHeight, nullptr, nullptr, instance, this);
  if (!window_) {
    sayFatal("pirunamo: cannot open the game window: no window could be made");
    return false;
  }
  // The client area opens at its place, scaled for the monitor it opens on.
  scale_ = scaleFor(GetDpiForWindow(window_));
  RECT r{0, 0, kWidth * scale_, kHeight * scale_};
  AdjustWindowRectExForDpi(&r, kStyle, FALSE, 0, GetDpiForWindow(window_));
  const int left = layout::kOpenLeft * scale_, top = layout::kOpenTop * scale_;
  SetWindowPos(window_, nullptr, left + r.left, top + r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  useCursor();
  apply(session_.start(now(), banner_));
  paint();
  SetTimer(window_, kFlushTimer, 1000, nullptr);
  ShowWindow(window_, show);
  UpdateWindow(window_);
  return true;
}

// The tip control, made once the first frame is up: the common controls and the tip's font are
// not what the first frame waits for.
void FieldWindow::makeTip() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0,
                         0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (tip_) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = window_;
    tool.uId = 1;
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // The system's tip font at its size, asked for in the Japanese character set that the tips are
    // written in, so that a system with no font linking still finds a face that has their letters.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                   GetDpiForWindow(window_))) {
      metrics.lfStatusFont.lfCharSet = SHIFTJIS_CHARSET;
      metrics.lfStatusFont.lfFaceName[0] = L'\0';
      tipFont_ = CreateFontIndirectW(&metrics.lfStatusFont);
      if (tipFont_) SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(tipFont_), FALSE);
    }
  }
}

double FieldWindow::nextDueMs() const {
  return ticking_ && window_ ? session_.nextDueMs() : std::numeric_limits<double>::infinity();
}

void FieldWindow::advance() {
  if (ticking_ && window_) apply(session_.advance(now()));
}

void FieldWindow::apply(const Changes& c) {
  if (!c.cue.empty()) voice_.play(c.cue);
  if (!c.title.empty() && window_) SetWindowTextW(window_, wide(c.title).c_str());
  for (const std::string& line : c.said) sayLine("pirunamo: " + line);
  if (!c.finalState.empty()) printLine(c.finalState);
  if (c.shown) paint();
  if (c.stopped) {
    sayLine("pirunamo: " + session_.failure());
    status_ = 2;
  }
  if (onChanges) onChanges(c);
  if ((c.ended || c.stopped) && window_) DestroyWindow(window_);
}

// The timers are paced by due times, and the system's timer runs at 1 ms meanwhile so that a wait
// ends on time.
int FieldWindow::run() {
  timeBeginPeriod(1);
  MSG message{};
  for (;;) {
    const double due = nextDueMs();
    const DWORD wait = std::isinf(due) ? INFINITE : static_cast<DWORD>(std::max(0.0, std::ceil(due - now())));
    if (MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT ||
        now() >= nextDueMs())
      advance();
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        timeEndPeriod(1);
        return static_cast<int>(message.wParam);
      }
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

// Only what changed is painted and sent to the display: a tick moves a few small pictures, and the
// whole client area through Wine and X costs more than painting it.
void FieldWindow::paint() {
  for (const layout::PixelRect& r : frame_.paintChanges(banner_, session_.widgets(), rgba_)) {
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        bgra_[i] = rgba_[i + 2], bgra_[i + 1] = rgba_[i + 1], bgra_[i + 2] = rgba_[i], bgra_[i + 3] = 255;
      }
    if (!window_) continue;
    RECT area{r.x * scale_, r.y * scale_, (r.x + r.width) * scale_, (r.y + r.height) * scale_};
    InvalidateRect(window_, &area, FALSE);
  }
}

// The client area's parts that need painting, as rectangles: the whole of it if they can't be told.
std::vector<RECT> FieldWindow::updateRects() const {
  std::vector<RECT> rects;
  const HRGN update = CreateRectRgn(0, 0, 0, 0);
  if (GetUpdateRgn(window_, update, FALSE) > NULLREGION) {
    std::vector<std::byte> data(GetRegionData(update, 0, nullptr));
    if (!data.empty() && GetRegionData(update, static_cast<DWORD>(data.size()),
                                       reinterpret_cast<RGNDATA*>(data.data())) == data.size()) {
      const auto* region = reinterpret_cast<const RGNDATA*>(data.data());
      const auto* first = reinterpret_cast<const RECT*>(region->Buffer);
      rects.assign(first, first + region->rdh.nCount);
    }
  }
  DeleteObject(update);
  if (rects.empty()) rects.push_back(RECT{0, 0, kWidth * scale_, kHeight * scale_});
  return rects;
}

void FieldWindow::fitToDpi(UINT dpi, const RECT* suggested) {
  scale_ = scaleFor(dpi);
  RECT r{0, 0, kWidth * scale_, kHeight * scale_};
  AdjustWindowRectExForDpi(&r, kStyle, FALSE, 0, dpi);
  SetWindowPos(window_, nullptr, suggested->left, suggested->top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  useCursor();
  InvalidateRect(window_, nullptr, FALSE);
}

void FieldWindow::useCursor() {
  if (cursor_) DestroyCursor(cursor_);
  cursor_ = nullptr;
  if (scale_ == 1)
    cursor_ = static_cast<HCURSOR>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kPointerId),
                                              IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
  if (!cursor_) cursor_ = scaledCursor(scale_);
}

void FieldWindow::pointer(UINT message, LPARAM l, WPARAM w) {
  const double x = GET_X_LPARAM(l) / static_cast<double>(scale_);
  const double y = GET_Y_LPARAM(l) / static_cast<double>(scale_);
  const bool anyHeld = (w & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      SetCapture(window_);
      hideTip();
      apply(session_.pointerDown(x, y, buttonOf(message), shiftState()));
      return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (!anyHeld) ReleaseCapture();
      apply(session_.pointerUp(x, y, buttonOf(message)));
      return;
    default:
      if (anyHeld)
        apply(session_.pointerMove(x, y));
      else
        hover(x, y);
  }
}

// A tip shows once the pointer has rested a while, for what lies under it then, and goes when the
// pointer leaves the area it belongs to.
void FieldWindow::hover(double x, double y) {
  TRACKMOUSEEVENT leave{sizeof leave, TME_LEAVE, window_, 0};
  TrackMouseEvent(&leave);
  restX_ = static_cast<int>(x);
  restY_ = static_cast<int>(y);
  if (tipShown_ && restX_ >= tipArea_.left && restX_ < tipArea_.right && restY_ >= tipArea_.top &&
      restY_ < tipArea_.bottom)
    return;
  hideTip();
  SetTimer(window_, kTipTimer, kTipDelayMs, nullptr);
}

void FieldWindow::showTip() {
  KillTimer(window_, kTipTimer);
  const layout::Hover h = session_.hoverAt(restX_, restY_);
  if (h.tip.empty() || !tip_) return;
  tipText_ = wide(h.tip);
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = 1;
  tool.lpszText = tipText_.data();
  SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  POINT at{restX_ * scale_, (restY_ + 20) * scale_};
  ClientToScreen(window_, &at);
  SendMessageW(tip_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
  SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  tipArea_ = {h.area.x, h.area.y, h.area.x + h.area.width, h.area.y + h.area.height};
  tipShown_ = true;
}

void FieldWindow::hideTip() {
  KillTimer(window_, kTipTimer);
  if (!tipShown_) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.uId = 1;
  SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  tipShown_ = false;
}

LRESULT CALLBACK FieldWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<FieldWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FieldWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->handle(window, message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT FieldWindow::handle(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      const std::vector<RECT> rects = updateRects();
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(window_, &ps);
      BITMAPINFO info{};
      info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
      SetStretchBltMode(dc, COLORONCOLOR);  // whole pixels, never smoothed
      for (const RECT& r : rects) {
        // The field's pixels that cover the rectangle, each drawn whole.
        const int x0 = std::clamp(static_cast<int>(r.left) / scale_, 0, kWidth);
        const int y0 = std::clamp(static_cast<int>(r.top) / scale_, 0, kHeight);
        const int x1 = std::clamp((static_cast<int>(r.right) + scale_ - 1) / scale_, x0, kWidth);
        const int y1 = std::clamp((static_cast<int>(r.bottom) + scale_ - 1) / scale_, y0, kHeight);
        if (x1 == x0 || y1 == y0) continue;
        StretchDIBits(dc, x0 * scale_, y0 * scale_, (x1 - x0) * scale_, (y1 - y0) * scale_, x0, kHeight - y1,
                      x1 - x0, y1 - y0, bgra_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
      }
      EndPaint(window_, &ps);
      if (!ticking_) {
        // The first frame is up: the timers start, and the tip and the sound after it.
        ticking_ = true;
        PostMessageW(window_, kAfterFirstFrame, 0, 0);
        sayFirstFrame();
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case kAfterFirstFrame:
      makeTip();
      voice_.start();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A button with the focus clicks on Enter as it goes down, not on its repeats.
      if (w == VK_RETURN && !(l & (1 << 30))) apply(session_.keyDown("Enter"));
      // Tab (back with Shift) moves the focus through the buttons, and so does an arrow from a
      // focused button, as they do in the desktop window.
      if (message == WM_KEYDOWN && w == VK_TAB && !(shiftState() & 2))
        apply(session_.moveFocus(shiftState() & 1));
      if (message == WM_KEYDOWN && w >= VK_LEFT && w <= VK_DOWN &&
          session_.widgets().focus != layout::WidgetStates::Button::None)
        apply(session_.moveFocus(w == VK_LEFT || w == VK_UP));
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      apply(session_.keyUp(static_cast<int16_t>(w), shiftState()));
      // ...and on Space as it comes up, after the key's own handler.
      if (w == VK_SPACE && window_) apply(session_.click(session_.widgets().focus));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: pointer(message, l, w); return 0;
    case WM_MOUSELEAVE: hideTip(); return 0;
    case WM_CAPTURECHANGED: return 0;
    case WM_SETCURSOR:
      if (LOWORD(l) == HTCLIENT) {
        SetCursor(cursor_);
        return TRUE;
      }
      break;
    case WM_TIMER:
      if (w == kTipTimer) showTip();
      if (w == kTickTimer && now() >= nextDueMs()) advance();
      if (w == kFlushTimer) session_.flushRecording();
      return 0;
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP: SetTimer(window_, kTickTimer, kModalTickMs, nullptr); return 0;
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP: KillTimer(window_, kTickTimer); return 0;
    case WM_DPICHANGED: fitToDpi(HIWORD(w), reinterpret_cast<const RECT*>(l)); return 0;
    case WM_CLOSE:
      if (!closing_) {
        closing_ = true;
        apply(session_.close());
      }
      return 0;
    case WM_DESTROY:
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      PostQuitMessage(status_);
      return 0;
    default: break;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace pirunamo::win
