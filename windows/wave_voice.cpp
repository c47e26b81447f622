#include "windows/wave_voice.h"

#include <utility>
#include <vector>

#include "rules/game.h"
#include "windows/text.h"

namespace pirunamo::win {
namespace {

// A cue file's bytes, read only when it is a file of at most kMaxCueFileBytes; nothing otherwise.
std::vector<unsigned char> cueBytes(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return {};
  std::vector<unsigned char> bytes;
  LARGE_INTEGER size{};
  if (GetFileType(h) == FILE_TYPE_DISK && GetFileSizeEx(h, &size) && size.QuadPart > 0 &&
      static_cast<unsigned long long>(size.QuadPart) <= sound::kMaxCueFileBytes) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD got = 0;
    if (!ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size())
      bytes.clear();
  }
  CloseHandle(h);
  return bytes;
}

// Silence after each cue: when the output stops at the end of a buffer it may drop the last few
// milliseconds it holds, and those are then silence rather than the cue's end mark.
constexpr std::size_t kTailFrames = sound::kStreamRate * 60 / 1000;

}  // namespace

WaveVoice::WaveVoice(std::wstring folder) : folder_(std::move(folder)) {}

WaveVoice::~WaveVoice() {
  if (!out_) return;
  stop();
  waveOutClose(out_);
}

void WaveVoice::start() {
  if (started_) return;
  started_ = true;
  for (std::string_view name : {kPickUpCue, kStrikeCue}) cue(name);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = sound::kStreamChannels;
  format.nSamplesPerSec = sound::kStreamRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  if (waveOutOpen(&out_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) out_ = nullptr;
}

const sound::Cue& WaveVoice::cue(std::string_view file) {
  if (const auto found = cues_.find(file); found != cues_.end()) return found->second;
  std::wstring path = folder_ + L"\\" + wide(file);
  const std::vector<unsigned char> bytes = cueBytes(path);
  sound::CueLoad load;
  if (!bytes.empty()) {
    try {
      load = sound::cueFromBytes(bytes);
    } catch (const std::exception&) {
      load = {};  // no room to convert it: the beep
    }
  }
  sound::Cue& kept =
      cues_.emplace(std::string(file), load.cue ? std::move(*load.cue) : sound::fallbackBeep()).first->second;
  kept.samples.resize(kept.samples.size() + kTailFrames * sound::kStreamChannels, 0);
  return kept;
}

void WaveVoice::stop() {
  waveOutReset(out_);
  if (header_.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(out_, &header_, sizeof header_);
  header_ = {};
}

void WaveVoice::play(std::string_view file) {
  if (!out_) return;
  const sound::Cue& c = cue(file);
  stop();
  header_.lpData = reinterpret_cast<LPSTR>(const_cast<int16_t*>(c.samples.data()));
  header_.dwBufferLength = static_cast<DWORD>(c.samples.size() * sizeof(int16_t));
  if (waveOutPrepareHeader(out_, &header_, sizeof header_) == MMSYSERR_NOERROR)
    waveOutWrite(out_, &header_, sizeof header_);
}

}  // namespace pirunamo::win
