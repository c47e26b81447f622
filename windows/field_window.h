// The game's window, natively: a fixed single border, a caption with the close box alone, the client
// area painted whole from the frame and scaled by whole pixels for the monitor's DPI; keys, presses
// and the resting pointer go to the session, and its changes come back here to be shown.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "frame/frame.h"
#include "session/session.h"
#include "windows/wave_voice.h"

namespace pirunamo::win {

class FieldWindow {
 public:
  FieldWindow(Session& session, WaveVoice& voice);
  ~FieldWindow();
  FieldWindow(const FieldWindow&) = delete;
  FieldWindow& operator=(const FieldWindow&) = delete;

  // Creates and shows the window and runs Form_Load; false, after one line, when it cannot.
  bool open(HINSTANCE instance, int show);
  // When the session's next tick falls due (ms on now()'s clock), or infinity: none until the
  // first frame has shown.
  double nextDueMs() const;
  // Runs what has fallen due.
  void advance();
  // Plays until the window closes, each tick run as it falls due: the exit status the window gave.
  int run();
  // Told of every call's changes once they are shown (for measurements).
  std::function<void(const Changes&)> onChanges;
  static double now();

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handle(HWND window, UINT message, WPARAM w, LPARAM l);
  void apply(const Changes& c);
  void paint();
  std::vector<RECT> updateRects() const;
  void fitToDpi(UINT dpi, const RECT* suggested);
  void pointer(UINT message, LPARAM l, WPARAM w);
  void hover(double x, double y);
  void makeTip();
  void showTip();
  void hideTip();
  void useCursor();

  Session& session_;
  WaveVoice& voice_;
  frame::BannerView banner_;
  frame::Frame frame_;
  std::vector<uint8_t> rgba_, bgra_;
  HWND window_ = nullptr, tip_ = nullptr;
  HCURSOR cursor_ = nullptr;
  HFONT tipFont_ = nullptr;
  int scale_ = 1;
  bool ticking_ = false, closing_ = false;
  int status_ = 0;  // what the window quits with: 2 once a handler failed
  // The tip: where the pointer rests, and the area of the tip that shows.
  int restX_ = 0, restY_ = 0;
  RECT tipArea_{};
  bool tipShown_ = false;
  std::wstring tipText_;
};

}  // namespace pirunamo::win
