#include "window/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QString>
#include <QWidget>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace pirunamo::window {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The self-pipe: the handler only writes the signal's number, and the event loop reads it.
int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t caught = 0;

void onSignal(int signal) {
  const int saved = errno;
  caught = signal;
  const char number = static_cast<char>(signal);
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &number, 1);
  errno = saved;
}

// The last words are said on the thread that set them up, which runs the game. Qt may end the
// process from another thread (Wayland's event threads do); that one has them said and waits.
enum class Words { None, Ready, Saying, Said };
std::mutex wordsLock;
std::condition_variable wordsSaid;
Words words = Words::None;
std::function<void()>* wordsToSay = nullptr;
std::thread::id gameThread;
QtMessageHandler otherMessages = nullptr;

void sayLastWords() {
  if (std::this_thread::get_id() != gameThread) {
    std::unique_lock lock(wordsLock);
    if (words == Words::Ready)
      QMetaObject::invokeMethod(QCoreApplication::instance(), &sayLastWords, Qt::QueuedConnection);
    // Bounded, in case the game's thread is itself waiting on this one.
    wordsSaid.wait_for(lock, std::chrono::seconds(2),
                       [] { return words == Words::Said || words == Words::None; });
    return;
  }
  {
    std::lock_guard lock(wordsLock);
    if (words != Words::Ready) return;
    words = Words::Saying;
  }
  (*wordsToSay)();
  std::lock_guard lock(wordsLock);
  words = Words::Said;
  wordsSaid.notify_all();
}

// Qt's warning just before it ends the process for a display that went away.
void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && (message.startsWith(QLatin1String("The Wayland connection")) ||
                               message.startsWith(QLatin1String("The X11 connection broke"))))
    sayLastWords();
  if (otherMessages) otherMessages(type, context, message);
}

}  // namespace

QuitSignals::QuitSignals(QWidget& window) {
  if (pipeEnds[0] < 0 && ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, &window, [&window] {
    char numbers[16];
    while (::read(pipeEnds[0], numbers, sizeof numbers) > 0) {
    }
    window.close();
  });
  for (const int signal : kQuitSignals) {
    struct sigaction before {};
    if (::sigaction(signal, nullptr, &before) != 0 || before.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    handler.sa_handler = onSignal;
    handler.sa_flags = SA_RESTART | SA_RESETHAND;  // a second signal of the same kind takes its default
    sigemptyset(&handler.sa_mask);
    ::sigaction(signal, &handler, nullptr);
  }
}

QuitSignals::~QuitSignals() = default;

void QuitSignals::endAsSignalled() {
  if (const int signal = caught) {
    std::fflush(nullptr);  // what the game printed, which the signal's default would drop
    std::signal(signal, SIG_DFL);
    std::raise(signal);
  }
}

OnLostDisplay::OnLostDisplay(std::function<void()> lastWords) : lastWords_(std::move(lastWords)) {
  static const bool atExit = std::atexit(sayLastWords) == 0;
  (void)atExit;
  {
    std::lock_guard lock(wordsLock);
    wordsToSay = &lastWords_;
    gameThread = std::this_thread::get_id();
    words = Words::Ready;
  }
  otherMessages = qInstallMessageHandler(watchMessages);
}

OnLostDisplay::~OnLostDisplay() {
  qInstallMessageHandler(otherMessages);
  std::lock_guard lock(wordsLock);
  words = Words::None;
  wordsSaid.notify_all();
}

}  // namespace pirunamo::window
