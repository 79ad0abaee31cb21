/*
 * Turns a signal to close into a remembered flag and a deadline. NoteCloseSignals puts Note in
 * front of the handlers it finds, so those must be installed first. CloseOnSignals then starts the
 * watchdog and sets windowUp, which switches Note from ending the program to recording the signal.
 * From there Note wakes the watchdog through a pipe and passes the signal on to the earlier
 * handler.
 */
#include "platform/core/CloseSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/Messages.h"

namespace qb {
namespace {

volatile std::sig_atomic_t signalled = 0;
volatile std::sig_atomic_t windowUp = 0;
// The watchdog's wake-up: the handler writes a byte, the watchdog reads it.
int wake[2] = {-1, -1};
std::atomic<bool> cut{false};
// The status the game ends with once it has closed; -1 until then.
std::atomic<int> closedWith{-1};

constexpr int kCloseSignals[] = {SIGTERM, SIGINT};
constexpr std::size_t kSignals = sizeof kCloseSignals / sizeof kCloseSignals[0];
struct sigaction before[kSignals];
constexpr int kUnsavedStatus = 1;

void Note(int sig) {
  if (!windowUp) {
    // Handed back to the default action, which ends the program as soon as this returns.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    return;
  }
  // The signal may land between a failed call and its look at errno, and the write below can
  // change errno.
  const int saved = errno;
  signalled = 1;
  // The watchdog reads a single byte, so a second signal does not extend the deadline.
  if (wake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
  }
  errno = saved;
  for (std::size_t i = 0; i < kSignals; ++i) {
    if (kCloseSignals[i] != sig) continue;
    const struct sigaction& was = before[i];
    if (was.sa_flags & SA_SIGINFO) continue;  // SDL's takes no siginfo; nothing else is expected
    if (was.sa_handler != SIG_DFL && was.sa_handler != SIG_IGN) was.sa_handler(sig);
  }
}

void Say(const std::string& text) {
  const std::string line = "qb: " + text + "\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

void Watchdog(int displayConnection) {
  char byte;
  while (::read(wake[0], &byte, 1) < 0 && errno == EINTR) {
  }
  const auto signalledAt = std::chrono::steady_clock::now();
  std::this_thread::sleep_until(signalledAt + std::chrono::milliseconds(kCutDisplayMs));
  if (displayConnection >= 0) {
    cut = true;
    ::shutdown(displayConnection, SHUT_RDWR);
  }
  // Both waits count from signalledAt: this one adds 1500 ms to the first 1000, not another 2500.
  std::this_thread::sleep_until(signalledAt + std::chrono::milliseconds(kGiveUpMs));
  if (closedWith >= 0) std::_Exit(closedWith);
  Say(Filled(Tr("the game did not close within %1 seconds of the signal to close it; it ends "
                "here, and the session ends unsaved"),
             {std::to_string(kCloseLimitMs / 1000)}));
  std::_Exit(kUnsavedStatus);
}

}  // namespace

void NoteCloseSignals() {
  for (std::size_t i = 0; i < kSignals; ++i) {
    struct sigaction now;
    if (::sigaction(kCloseSignals[i], nullptr, &now) != 0) continue;
    if (now.sa_handler == SIG_IGN) continue;
    // Kept before Note is installed, because Note may run at once and looks here for the handler
    // to call.
    before[i] = now;
    struct sigaction action {};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(kCloseSignals[i], &action, nullptr);
  }
}

void CloseOnSignals(int displayConnection) {
  if (windowUp) return;
  if (::pipe2(wake, O_CLOEXEC) == 0) {
    std::thread(Watchdog, displayConnection).detach();
  }
  // Set last: a signal arriving with windowUp set but no pipe yet would leave the watchdog asleep.
  windowUp = 1;
}

void Closed(int status) { closedWith = status; }

int ClosedWith() { return closedWith; }

bool CloseSignalled() { return signalled != 0; }

bool DisplayCutAfterSignal() { return cut; }

}  // namespace qb
