#include "platform/core/CloseSignals.h"

#include <signal.h>

#include <csignal>
#include <cstddef>

namespace qb {
namespace {

volatile std::sig_atomic_t signalled = 0;

constexpr int kCloseSignals[] = {SIGTERM, SIGINT};
struct sigaction before[sizeof kCloseSignals / sizeof kCloseSignals[0]];

void Note(int sig) {
  signalled = 1;
  for (std::size_t i = 0; i < sizeof kCloseSignals / sizeof kCloseSignals[0]; ++i) {
    if (kCloseSignals[i] != sig) continue;
    const struct sigaction& was = before[i];
    if (was.sa_flags & SA_SIGINFO) continue;  // SDL's takes no siginfo; nothing else is expected
    if (was.sa_handler != SIG_DFL && was.sa_handler != SIG_IGN) was.sa_handler(sig);
  }
}

}  // namespace

void NoteCloseSignals() {
  for (std::size_t i = 0; i < sizeof kCloseSignals / sizeof kCloseSignals[0]; ++i) {
    struct sigaction now;
    if (::sigaction(kCloseSignals[i], nullptr, &now) != 0) continue;
    // A signal ignored since the start (nohup, a shell's background job) stays ignored, and
    // without a handler that makes it a quit the default ends the program anyway.
    if (now.sa_handler == SIG_IGN || now.sa_handler == SIG_DFL) continue;
    before[i] = now;
    struct sigaction action {};
    action.sa_handler = &Note;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(kCloseSignals[i], &action, nullptr);
  }
}

bool CloseSignalled() { return signalled != 0; }

}  // namespace qb
