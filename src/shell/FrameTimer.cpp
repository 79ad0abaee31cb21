#include "shell/FrameTimer.h"

#include <utility>

namespace qb {

FrameTimer::FrameTimer(const TTimer& timer, std::function<std::uint64_t()> now,
                       std::function<void()> fire)
    : timer_(timer), now_(std::move(now)), fire_(std::move(fire)), due_(now_() + Interval()) {}

int FrameTimer::Poll() {
  if (!timer_.Enabled) return kOffWaitMs;
  if (now_() >= due_) {
    fire_();
    // From the end of the event: a slow frame delays the next, it never makes them bunch up.
    due_ = now_() + Interval();
  }
  return WaitMs();
}

int FrameTimer::WaitMs() const {
  const std::uint64_t now = now_();
  return due_ > now ? static_cast<int>(due_ - now) : 0;
}

}  // namespace qb
