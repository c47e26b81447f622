#include "sound/pulse/pulse_cues.h"

#include <pthread.h>
#include <pulse/pulseaudio.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "sound/cue_file.h"
#include "sound/cue_mixer.h"

namespace pirunamo::sound {
namespace {

using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How much sound the server holds for us, from a write to the speaker: a new cue starts once what is
// queued has played, so this is its latency (under 30 ms, one swim tick). No flush skips the queue:
// a flush makes the server rewind, and a rewound sink's monitor loses the new cue's first milliseconds.
constexpr int kLatencyMs = 20;
// After this much silence the stream is corked, so that an idle game costs the server nothing.
constexpr std::size_t kIdleFrames = kStreamRate * 3 / 2;
// A cue asked for while no stream could take it is dropped once it is this old.
constexpr auto kStaleAfter = 250ms;
// How often a missing server or stream is looked for again.
constexpr auto kRetryEvery = 1s;
// A server that has not let us in by then, or has not asked a running stream for more, is not answering.
constexpr auto kAnswerWithin = 2s;
// How long the program's end waits for the sound thread; it never waits on the server itself.
constexpr auto kExitWait = 200ms;

constexpr std::size_t kFrameBytes = kStreamChannels * sizeof(int16_t);

std::string cuePath(const std::string& folder, std::string_view file) {
  // A cue is a file of the program's folder: leading separators are dropped, so it never names another.
  while (!file.empty() && (file.front() == '\\' || file.front() == '/')) file.remove_prefix(1);
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path.append(file);
}

// What keeps the cues silent; told once, when it begins.
enum class Trouble { none, noServer, lostServer, silentServer, noStream };

}  // namespace

// What play() hands to the sound thread: the latest cue asked for, by its slot in names.
struct PulseCues::Requests {
  std::mutex lock;
  std::vector<std::string> names;  // only grows; the game plays two
  uint64_t serial = 0;             // counts plays, so that the same cue twice is two requests
  std::size_t slot = 0;
  SteadyClock::time_point at;
  bool quit = false;
  bool finished = false;  // the sound thread has let go of the server
  std::condition_variable done;
};

// Everything that talks to the server; it lives on the sound thread, which alone calls into libpulse.
class PulseCues::Engine {
 public:
  Engine(std::string folder, Requests& requests)
      : folder_(std::move(folder)),
        requests_(requests),
        loop_(pa_mainloop_new()),
        api_(pa_mainloop_get_api(loop_)),
        wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    // Our own wake-up, since pa_mainloop_wakeup() is lost unless the loop is polling at that moment.
    wakeEvent_ = api_->io_new(
        api_, wakeFd_, PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void*) {
          uint64_t count;
          while (::read(fd, &count, sizeof count) > 0) {
          }
        },
        nullptr);
  }
  ~Engine() {
    api_->io_free(wakeEvent_);
    pa_mainloop_free(loop_);
    ::close(wakeFd_);
  }
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Any thread: makes the loop look at the requests. Never blocks: the counter only saturates.
  void wake() {
    const uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
  }

  void run() {
    connect();
    while (pa_mainloop_iterate(loop_, 1, nullptr) >= 0) {
      {
        std::lock_guard l(requests_.lock);
        if (requests_.quit) break;
      }
      takeRequest();
    }
    dropContext();
    disarm(retry_);
    disarm(answerDue_);
    std::lock_guard l(requests_.lock);
    requests_.finished = true;
    requests_.done.notify_all();
  }

 private:
  // One line per outage: from the first fault until a stream is up again, whatever else goes wrong.
  void report(Trouble t, const char* why) {
    if (trouble_ != Trouble::none) return;
    trouble_ = t;
    const char* what = "";
    switch (t) {
      case Trouble::none: return;
      case Trouble::noServer: what = "no sound server"; break;
      case Trouble::lostServer: what = "lost the sound server"; break;
      case Trouble::silentServer: what = "the sound server does not answer"; break;
      case Trouble::noStream: what = "the sound server gives no output"; break;
    }
    std::fprintf(stderr, "pirunamo: %s%s%s%s; cues are silent until it is there again\n", what,
                 *why ? " (" : "", why, *why ? ")" : "");
  }
  // A server that was there once and is gone stays one fault however often it is looked for.
  Trouble missing() const { return everReady_ ? Trouble::lostServer : Trouble::noServer; }
  const char* lastError() const {
    return pa_strerror(context_ ? pa_context_errno(context_) : PA_ERR_UNKNOWN);
  }

  // Timers of the loop, each armed at most once.
  using TimerFn = void (Engine::*)();
  template <TimerFn fn>
  void arm(pa_time_event*& event, std::chrono::milliseconds after) {
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(after.count()) * PA_USEC_PER_MSEC);
    if (event) {
      api_->time_restart(event, &when);
      return;
    }
    event = api_->time_new(
        api_, &when,
        [](pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
          (static_cast<Engine*>(self)->*fn)();
        },
        this);
  }
  void disarm(pa_time_event*& event) {
    if (event) api_->time_free(event);
    event = nullptr;
  }

  void connect() {
    if (context_) return;
    lastAttempt_ = SteadyClock::now();
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, PIRUNAMO_APP_ID);
    pa_proplist_sets(props, PA_PROP_APPLICATION_ICON_NAME, PIRUNAMO_APP_ID);
    pa_proplist_sets(props, PA_PROP_MEDIA_ROLE, "game");
    context_ = pa_context_new_with_proplist(api_, "ピルナモ！", props);
    pa_proplist_free(props);
    if (!context_) return retryLater();
    pa_context_set_state_callback(
        context_, [](pa_context*, void* self) { static_cast<Engine*>(self)->contextChanged(); }, this);
    // Never start a server of our own: the player's session owns it.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      report(missing(), lastError());
      dropContext();
      return retryLater();
    }
    arm<&Engine::answerOverdue>(answerDue_, kAnswerWithin);
  }

  void contextChanged() {
    switch (pa_context_get_state(context_)) {
      case PA_CONTEXT_READY:
        disarm(answerDue_);
        openStream();
        break;
      case PA_CONTEXT_FAILED:
      case PA_CONTEXT_TERMINATED:
        report(missing(), lastError());
        dropContext();
        retryLater();
        break;
      default: break;
    }
  }

  // Connecting has taken too long: the server is there but frozen, or swamped.
  void answerOverdue() {
    disarm(answerDue_);
    report(Trouble::silentServer, "");
    dropContext();
    retryLater();
  }

  void openStream() {
    const pa_sample_spec format{PA_SAMPLE_S16LE, kStreamRate, kStreamChannels};
    stream_ = pa_stream_new(context_, "sound cues", &format, nullptr);
    if (!stream_) {
      report(Trouble::noStream, lastError());
      return retryLater();
    }
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* self) { static_cast<Engine*>(self)->streamChanged(); }, this);
    pa_stream_set_write_callback(
        stream_, [](pa_stream*, size_t bytes, void* self) { static_cast<Engine*>(self)->fill(bytes); }, this);
    pa_buffer_attr attr{};
    attr.maxlength = attr.prebuf = attr.minreq = attr.fragsize = uint32_t(-1);
    attr.tlength = uint32_t(pa_usec_to_bytes(kLatencyMs * PA_USEC_PER_MSEC, &format));
    corked_ = true;
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
      report(Trouble::noStream, lastError());
      dropStream();
      retryLater();
    }
  }

  void streamChanged() {
    switch (pa_stream_get_state(stream_)) {
      case PA_STREAM_READY:
        everReady_ = true;
        trouble_ = Trouble::none;
        takeRequest();
        break;
      case PA_STREAM_FAILED:
      case PA_STREAM_TERMINATED:
        // The sink went away with no other to move to; the context may still be fine.
        report(Trouble::noStream, lastError());
        dropStream();
        retryLater();
        break;
      default: break;
    }
  }

  void dropStream() {
    if (!stream_) return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }

  void dropContext() {
    dropStream();
    disarm(answerDue_);
    if (!context_) return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }

  void retryLater() { arm<&Engine::retry>(retry_, kRetryEvery); }
  void retry() {
    disarm(retry_);
    if (!context_)
      connect();
    else if (!stream_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
      openStream();
  }

  bool streamReady() const { return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY; }

  // Takes the latest play() if it is new: it becomes the current cue from the next buffer on.
  void takeRequest() noexcept try {
    uint64_t serial;
    std::size_t slot;
    SteadyClock::time_point at;
    std::string name;
    {
      std::lock_guard l(requests_.lock);
      if (requests_.serial == taken_) return;
      serial = requests_.serial;
      slot = requests_.slot;
      at = requests_.at;
      name = requests_.names[slot];
    }
    const auto now = SteadyClock::now();
    if (now - at > kStaleAfter) {
      taken_ = serial;
      return;
    }
    if (!streamReady()) {
      // A cue is a good moment to look for a server that has come back.
      if (!context_ && now - lastAttempt_ > kRetryEvery / 4) connect();
      return;
    }
    taken_ = serial;
    mixer_.start(&cueFor(slot, name));
    // A running stream is asked for more every few ms; one that has not been for long is frozen.
    if (!corked_ && now - std::max(lastFill_, uncorkedAt_) > kAnswerWithin) report(Trouble::silentServer, "");
    if (corked_) {
      corked_ = false;
      uncorkedAt_ = now;
      if (pa_operation* o = pa_stream_cork(stream_, 0, nullptr, nullptr)) pa_operation_unref(o);
    }
  } catch (...) {
    // Only memory can run out here; the cue is skipped.
  }

  const Cue& cueFor(std::size_t slot, const std::string& name) {
    auto it = cues_.find(slot);
    if (it == cues_.end()) {
      const std::string path = cuePath(folder_, name);
      CueLoad load = loadCue(path);
      if (!load.problem.empty())
        std::fprintf(stderr, "pirunamo: %s: %s%s\n", path.c_str(), load.problem.c_str(),
                     load.cue ? "" : "; a beep plays in its place");
      it = cues_.emplace(slot, load.cue ? std::make_unique<const Cue>(std::move(*load.cue)) : nullptr).first;
    }
    if (it->second) return *it->second;
    if (!beep_) beep_ = fallbackBeep();
    return *beep_;
  }

  // The server asks for more: the current cue from where it stands, then silence.
  void fill(size_t bytes) {
    lastFill_ = SteadyClock::now();
    if (trouble_ == Trouble::silentServer) trouble_ = Trouble::none;
    while (bytes >= kFrameBytes) {
      void* data = nullptr;
      size_t n = bytes;
      if (pa_stream_begin_write(stream_, &data, &n) < 0 || !data) return;
      n = std::min(n, bytes) / kFrameBytes * kFrameBytes;
      if (n == 0) {
        pa_stream_cancel_write(stream_);
        return;
      }
      mixer_.render({static_cast<int16_t*>(data), n / sizeof(int16_t)});
      pa_stream_write(stream_, data, n, nullptr, 0, PA_SEEK_RELATIVE);
      bytes -= n;
    }
    if (!corked_ && mixer_.silentFrames() >= kIdleFrames) {
      corked_ = true;
      if (pa_operation* o = pa_stream_cork(stream_, 1, nullptr, nullptr)) pa_operation_unref(o);
    }
  }

  const std::string folder_;
  Requests& requests_;
  pa_mainloop* const loop_;
  pa_mainloop_api* const api_;
  const int wakeFd_;
  pa_io_event* wakeEvent_ = nullptr;

  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool everReady_ = false;  // a stream was up once: a failure now means the server went away
  bool corked_ = true;
  SteadyClock::time_point uncorkedAt_, lastFill_;
  pa_time_event* retry_ = nullptr;
  pa_time_event* answerDue_ = nullptr;
  SteadyClock::time_point lastAttempt_;
  Trouble trouble_ = Trouble::none;

  uint64_t taken_ = 0;  // the serial of the last request played or dropped
  std::map<std::size_t, std::unique_ptr<const Cue>> cues_;  // by slot; null for a file that can't be played
  std::optional<Cue> beep_;
  CueMixer mixer_;
};

PulseCues::PulseCues(std::string programFolder)
    : folder_(std::move(programFolder)), requests_(std::make_unique<Requests>()) {}

PulseCues::~PulseCues() {
  if (!thread_.joinable()) return;
  std::unique_lock l(requests_->lock);
  requests_->quit = true;
  engine_->wake();
  if (requests_->done.wait_for(l, kExitWait, [&] { return requests_->finished; })) {
    l.unlock();
    thread_.join();
    return;
  }
  // Stuck on something outside our control (a file system that hangs): leave it to the process's end.
  l.unlock();
  thread_.detach();
  (void)engine_.release();
  (void)requests_.release();
}

void PulseCues::start() {
  if (engine_) return;
  engine_ = std::make_unique<Engine>(folder_, *requests_);
  thread_ = std::thread([engine = engine_.get()] { engine->run(); });
  pthread_setname_np(thread_.native_handle(), "pirunamo-sound");
}

void PulseCues::play(std::string_view file) noexcept {
  try {
    {
      std::lock_guard l(requests_->lock);
      std::vector<std::string>& names = requests_->names;
      std::size_t slot = 0;
      while (slot < names.size() && names[slot] != file) ++slot;
      if (slot == names.size()) names.emplace_back(file);
      requests_->slot = slot;
      requests_->at = SteadyClock::now();
      ++requests_->serial;
    }
    if (engine_) engine_->wake();
  } catch (...) {
    // Only memory can run out here: the cue is skipped, the game goes on.
  }
}

std::string PulseCues::pathOf(std::string_view file) const { return cuePath(folder_, file); }

}  // namespace pirunamo::sound
