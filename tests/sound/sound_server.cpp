/*
 * Runs a private PulseAudio or PipeWire daemon in a temporary directory and records what its null
 * sink plays. The daemon is launched as leader of its own session, polled with pactl until it
 * answers, and later signalled as a whole process group. A recording borrows the server's
 * environment, so that parec connects to the same socket; it must therefore be started while the
 * server runs. parec appends raw samples to a file, which can be read while the recording goes on.
 */
#include "tests/sound/sound_server.h"

#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <functional>

namespace pirunamo::sound {
namespace {

// Each is started in a session of its own, so that one signal reaches all of its processes.
void ownSession() { ::setsid(); }

// The condition is tested once more after the time is up, so success during the last 50 ms sleep
// still counts. A slow condition stretches the wait beyond timeoutMs, as pactl may take some
// seconds by itself.
bool waitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer t;
  for (t.start(); t.elapsed() < timeoutMs; QThread::msleep(50))
    if (done()) return true;
  return done();
}

}  // namespace

const char* nameOf(ServerKind kind) { return kind == ServerKind::pulseaudio ? "PulseAudio" : "PipeWire"; }

SoundServer::SoundServer(ServerKind kind) : kind_(kind) { QDir(dir_.path()).mkpath("pulse"); }

SoundServer::~SoundServer() { stop(); }

QString SoundServer::address() const { return "unix:" + dir_.filePath("pulse/native"); }

QProcessEnvironment SoundServer::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PULSE_SERVER", address());
  return env;
}

// On a timeout out is left untouched; otherwise it is filled even when pactl exits with an error,
// so check the result first.
bool SoundServer::pactl(const QStringList& args, QString* out) const {
  QProcess p;
  p.setProcessEnvironment(environment());
  p.start("pactl", args);
  if (!p.waitForFinished(3000)) {
    p.kill();
    p.waitForFinished(1000);
    return false;
  }
  if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A negative pid addresses the process group, whose id is the leader's pid thanks to setsid.
// Without the state check a finished process would give pid 0, and the signal would go to the
// test's own group.
void SoundServer::signalAll(int sig) const {
  if (process_ && process_->state() != QProcess::NotRunning) ::kill(-pid_t(process_->processId()), sig);
}

bool SoundServer::start() {
  stop();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // PipeWire's pulse server derives its socket from XDG_RUNTIME_DIR, which puts it at pulse/native
  // here, the path that address() gives for both kinds.
  for (const char* name : {"XDG_RUNTIME_DIR", "HOME", "PIPEWIRE_RUNTIME_DIR"}) env.insert(name, dir_.path());
  for (const char* name : {"DISPLAY", "PULSE_SERVER", "DBUS_SESSION_BUS_ADDRESS"}) env.remove(name);
  process_ = std::make_unique<QProcess>();
  process_->setProcessEnvironment(env);
  process_->setChildProcessModifier(ownSession);
  process_->setStandardOutputFile(dir_.filePath("server.log"));
  process_->setStandardErrorFile(dir_.filePath("server.log"), QIODevice::Append);
  // Both commands keep a leader alive for QProcess to track: --daemonize=no for PulseAudio, the
  // shell's final wait for PipeWire. With -n PulseAudio loads only the modules named here, so cues
  // is its default sink without further steps.
  if (kind_ == ServerKind::pulseaudio) {
    process_->start(
        "pulseaudio",
        {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
         "--high-priority=no", "--log-target=stderr", "--load=module-null-sink sink_name=cues",
         "--load=module-native-protocol-unix auth-anonymous=1 socket=" + dir_.filePath("pulse/native")});
  } else {
    // WirePlumber links streams to sinks and wants a session bus for that.
    process_->start("dbus-run-session",
                    {"--", "sh", "-c", "pipewire & sleep 0.2; wireplumber & pipewire-pulse & wait"});
  }
  if (!process_->waitForStarted(5000)) {
    why_ = QString("%1 did not start: %2").arg(nameOf(kind_), process_->errorString());
    return false;
  }
  // A started process need not have opened its socket yet, so only an answer to pactl counts as
  // ready. After a timeout the process stays until stop() runs.
  if (!waitFor([&] { return pactl({"info"}); }, 10000)) {
    why_ =
        QString("%1 did not answer within 10 s; its log: %2").arg(nameOf(kind_), dir_.filePath("server.log"));
    return false;
  }
  if (kind_ == ServerKind::pipewire) {
    pactl({"load-module", "module-null-sink", "sink_name=cues"});
    QString sink;
    // Setting the default is retried and read back, because the new sink may not be available at
    // once.
    const bool ready = waitFor(
        [&] {
          return pactl({"set-default-sink", "cues"}) && pactl({"get-default-sink"}, &sink) && sink == "cues";
        },
        10000);
    if (!ready) {
      why_ = "PipeWire runs, but its null sink did not become the default";
      return false;
    }
  }
  return true;
}

void SoundServer::stop() {
  if (!process_) return;
  // Taken now, because QProcess forgets the pid once the process has finished.
  const pid_t group = pid_t(process_->processId());
  // A frozen server could not act on SIGTERM until it is continued.
  signalAll(SIGCONT);
  signalAll(SIGTERM);
  // The whole session, not just its leader, must be gone before the socket may be reused.
  auto groupGone = [&] { return group <= 0 || (::kill(-group, 0) != 0 && errno == ESRCH); };
  // This also reaps the leader; as a zombie it would still count as a member of the group, and
  // groupGone would stay false.
  process_->waitForFinished(3000);
  if (!waitFor(groupGone, 3000)) {
    if (group > 0) ::kill(-group, SIGKILL);
    process_->waitForFinished(3000);
    waitFor(groupGone, 3000);
  }
  process_.reset();
  // A server ended by SIGKILL cannot remove its own socket file.
  QFile::remove(dir_.filePath("pulse/native"));
}

// False also when pactl fails, for instance on a frozen server.
bool SoundServer::hasPlaybackStream() const {
  QString streams;
  return pactl({"list", "short", "sink-inputs"}, &streams) && !streams.isEmpty();
}

void SoundServer::freeze() { signalAll(SIGSTOP); }
void SoundServer::thaw() { signalAll(SIGCONT); }

SinkRecording::SinkRecording(const SoundServer& server, QString source)
    : server_(server), source_(std::move(source)) {}
SinkRecording::~SinkRecording() { stop(); }

bool SinkRecording::start() {
  const QString path = dir_.filePath("heard.raw");
  process_.setProcessEnvironment(server_.environment());
  process_.setStandardOutputFile(path);
  process_.start("parec", {"-d", source_, "--latency-msec=10", "--format=s16le",
                           "--rate=" + QString::number(kRate), "--channels=1", "--raw"});
  // More than 4000 bytes, about 45 ms of sound at 2 bytes a sample, shows that audio really flows.
  return process_.waitForStarted(3000) && waitFor([&] { return QFileInfo(path).size() > 4000; }, 10000);
}

void SinkRecording::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(3000)) process_.kill();
  process_.waitForFinished(1000);
}

std::vector<double> SinkRecording::samples() const {
  QFile f(dir_.filePath("heard.raw"));
  std::vector<double> s;
  if (!f.open(QIODevice::ReadOnly)) return s;
  const QByteArray b = f.readAll();
  s.reserve(std::size_t(b.size() / 2));
  // A last odd byte, from a sample still being written, is dropped: 5 bytes give 2 samples. The
  // low byte comes first, so 00 C0 is -16384 and becomes -0.5.
  for (qsizetype i = 0; i + 1 < b.size(); i += 2)
    s.push_back(static_cast<int16_t>(uint8_t(b[i]) | (uint8_t(b[i + 1]) << 8)) / 32768.0);
  return s;
}

}  // namespace pirunamo::sound
