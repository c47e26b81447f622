// A sound server of the test's own on a socket of its own, with a null sink "cues" as its default:
// a test may stop, restart, freeze and record it without touching any other test's.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <vector>

namespace pirunamo::sound {

enum class ServerKind { pulseaudio, pipewire };
const char* nameOf(ServerKind kind);
inline void PrintTo(ServerKind kind, std::ostream* out) { *out << nameOf(kind); }

class SoundServer {
 public:
  explicit SoundServer(ServerKind kind);
  ~SoundServer();

  // Starts it and waits until it answers with its null sink in place; false (with why()) if not.
  bool start();
  // Ends every process of it; the address stays, so start() brings back the same server.
  void stop();
  void freeze();  // SIGSTOP: it keeps its socket but answers nothing
  void thaw();

  // Whether a client has a playback stream open on it.
  bool hasPlaybackStream() const;
  // Runs pactl against it; out gets its standard output.
  bool pactl(const QStringList& args, QString* out = nullptr) const;

  const QString& why() const { return why_; }
  // For PULSE_SERVER.
  QString address() const;
  QProcessEnvironment environment() const;

 private:
  void signalAll(int sig) const;

  ServerKind kind_;
  QTemporaryDir dir_;
  std::unique_ptr<QProcess> process_;
  QString why_;
};

// A recording of a sink's monitor (the null sink's by default) as mono 16-bit samples at kRate, with a
// 10 ms latency so that short sounds are caught as a player would hear them.
class SinkRecording {
 public:
  static constexpr int kRate = 44100;
  explicit SinkRecording(const SoundServer& server, QString source = "cues.monitor");
  ~SinkRecording();
  bool start();
  void stop();
  // Everything recorded so far, as numbers in [-1, 1).
  std::vector<double> samples() const;

 private:
  const SoundServer& server_;
  const QString source_;
  QTemporaryDir dir_;
  QProcess process_;
};

}  // namespace pirunamo::sound
