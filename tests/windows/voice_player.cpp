// Plays cues through the Windows program's one voice as a test asks, for the tests that hear it
// under Wine: voice_player FOLDER FILE:MS... opens the output, waits a second as the game's first
// cue comes well after its output opens, then plays each cue file of FOLDER and waits MS.
#include <windows.h>

#include <string>

#include "windows/text.h"
#include "windows/wave_voice.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  pirunamo::win::WaveVoice voice(argv[1]);
  voice.start();
  Sleep(1000);
  for (int i = 2; i < argc; ++i) {
    const std::string step = pirunamo::win::narrow(argv[i]);
    const std::size_t colon = step.rfind(':');
    voice.play(step.substr(0, colon));
    Sleep(static_cast<DWORD>(std::stoul(step.substr(colon + 1))));
  }
  return 0;
}
