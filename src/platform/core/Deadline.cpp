/*
 * A watcher thread sleeps on a condition variable until the limit passes, Restart moves it or the
 * destructor ends it; all three share the limit, message and flag under one mutex.
 */
#include "platform/core/Deadline.h"

#include <unistd.h>

#include <cstdlib>

namespace qb {

namespace {

constexpr int kNoAnswerStatus = 1;

}  // namespace

// watcher_ is declared last, so its thread starts with the other members built.
Deadline::Deadline()
    : until_(std::chrono::steady_clock::time_point::max()), watcher_([this] { Watch(); }) {}

Deadline::Deadline(int ms, std::string message)
    : until_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)),
      message_(std::move(message)),
      watcher_([this] { Watch(); }) {}

Deadline::~Deadline() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    gone_ = true;
  }
  changed_.notify_all();
  // Watch must return before the mutex and condition are destroyed.
  watcher_.join();
}

void Deadline::Restart(int ms, std::string message) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    until_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    message_ = std::move(message);
  }
  changed_.notify_all();
}

void Deadline::Watch() {
  std::unique_lock<std::mutex> hold(mutex_);
  while (!gone_) {
    if (until_ == std::chrono::steady_clock::time_point::max()) {
      changed_.wait(hold);
      continue;
    }
    // Restart may move until_ just as the old wait times out, so the clock is checked against the
    // current value.
    if (changed_.wait_until(hold, until_) == std::cv_status::timeout && !gone_ &&
        std::chrono::steady_clock::now() >= until_) {
      const std::string line = "qb: " + message_ + "\n";
      // The main thread is stuck inside a library; nothing of it is to be waited for.
      [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
      std::_Exit(kNoAnswerStatus);
    }
  }
}

}  // namespace qb
