#include "qt_sound_cues.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "wav_check.h"

namespace pirunamo {
namespace {

// Cues are short; a bigger file would make the first play of it slow to read.
constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

QString cuePath(const QString& folder, std::string_view file) {
  // The cue names may come with the leading backslash of their original literal.
  while (!file.empty() && (file.front() == '\\' || file.front() == '/')) file.remove_prefix(1);
  const QString name = QString::fromUtf8(file.data(), static_cast<qsizetype>(file.size()));
  return QDir::toNativeSeparators(QDir(folder).filePath(name));
}

QByteArray toBytes(std::span<const unsigned char> v) {
  return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

constexpr int kBeepRate = 22050;

std::vector<unsigned char> beepSamples() {
  const int frames = kBeepRate * QtSoundCues::kBeepMs / 1000;
  const int fade = kBeepRate / 200;  // 5 ms ramps keep the beep free of clicks
  std::vector<unsigned char> out;
  out.reserve(std::size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const double ramp = std::min({1.0, double(i) / fade, double(frames - 1 - i) / fade});
    const double v = 0.4 * ramp * std::sin(2 * std::numbers::pi * QtSoundCues::kBeepHz * i / kBeepRate);
    const auto s = static_cast<int16_t>(std::lround(v * 32767));
    out.push_back(static_cast<unsigned char>(s & 0xFF));
    out.push_back(static_cast<unsigned char>((s >> 8) & 0xFF));
  }
  return out;
}

// An audio sink of our own, not QSoundEffect: that one cuts the end off short sounds and hangs on bad files.
// Members in this order so that the sink goes before the buffer it reads.
struct Player {
  QByteArray samples;
  QBuffer buffer;
  std::unique_ptr<QAudioSink> sink;

  // Null where there is no output device.
  static std::unique_ptr<Player> make(QByteArray samples, int channels, int rate, int bits) {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return nullptr;
    QAudioFormat format;
    format.setChannelCount(channels);
    format.setSampleRate(rate);
    format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    auto p = std::make_unique<Player>();
    p->samples = std::move(samples);
    p->buffer.setBuffer(&p->samples);
    p->buffer.open(QIODevice::ReadOnly);
    p->sink = std::make_unique<QAudioSink>(device, format);
    return p;
  }
};

}  // namespace

// Owns the players; every call into the audio layer happens on its thread, since each waits for the server.
class QtSoundCues::Worker : public QObject {
 public:
  explicit Worker(QString folder) : folder_(std::move(folder)) {}
  ~Worker() override {
    if (current_) current_->sink->stop();
  }

  void play(const std::string& file) {
    Player* next = playerFor(file);
    if (!next) next = beep();
    // Cut off the cue still playing before the next one starts.
    if (current_) current_->sink->stop();
    current_ = next;
    if (!next) return;
    next->buffer.seek(0);
    next->sink->start(&next->buffer);
  }

 private:
  Player* playerFor(const std::string& file) {
    if (auto it = players_.find(file); it != players_.end()) return it->second.get();
    std::unique_ptr<Player> player;
    QFile f(cuePath(folder_, file));
    if (f.open(QIODevice::ReadOnly) && f.size() <= kMaxFileBytes) {
      const QByteArray bytes = f.readAll();
      const std::span<const unsigned char> view(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size()));
      // Only a file that passes our own check reaches the audio layer.
      if (const WavCheck check = checkWav(view); check.fault == WavFault::none) {
        const PcmLayout& l = check.layout;
        player = Player::make(toBytes(view.subspan(l.dataOffset, l.dataSize)), l.channels,
                              static_cast<int>(l.sampleRate), l.bitsPerSample);
      }
    }
    return players_.emplace(file, std::move(player)).first->second.get();
  }

  Player* beep() {
    if (!triedBeep_) {
      triedBeep_ = true;
      beep_ = Player::make(toBytes(beepSamples()), 1, kBeepRate, 16);
    }
    return beep_.get();
  }

  QString folder_;
  // One player per file for the whole run; a null entry marks a file that can't be played.
  std::map<std::string, std::unique_ptr<Player>> players_;
  std::unique_ptr<Player> beep_;
  bool triedBeep_ = false;
  Player* current_ = nullptr;
};

QtSoundCues::QtSoundCues(QString programFolder)
    : folder_(std::move(programFolder)), thread_(std::make_unique<QThread>()), worker_(new Worker(folder_)) {
  worker_->moveToThread(thread_.get());
  QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
}

QtSoundCues::~QtSoundCues() {
  thread_->quit();
  // A sound server that stopped answering must not keep the program from ending.
  if (!thread_->wait(QDeadlineTimer(2000))) (void)thread_.release();
}

QString QtSoundCues::pathOf(std::string_view file) const { return cuePath(folder_, file); }

void QtSoundCues::play(std::string_view file) {
  QMetaObject::invokeMethod(worker_, [w = worker_, name = std::string(file)] { w->play(name); });
}

}  // namespace pirunamo
