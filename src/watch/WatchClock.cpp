/*
 * Turns real time into session time and tells from it when a frame or a held moment is due. Calls
 * given the real time first run Catch, so elapsed time counts at the speed and pause state it
 * passed under. While paused, TakeFrame and MomentOver spend the same steps.
 */
#include "watch/WatchClock.h"

#include <algorithm>
#include <cmath>

namespace qb::watch {

void WatchClock::Catch(std::uint64_t nowMs) {
  if (nowMs > realMs_ && !paused_) {
    sessionMs_ += static_cast<double>(nowMs - realMs_) * Speed();
  }
  // Moves on even while paused, so the pause is not added on resuming; an earlier reading never
  // moves it back.
  realMs_ = std::max(realMs_, nowMs);
}

void WatchClock::PauseOrResume(std::uint64_t nowMs) {
  Catch(nowMs);
  paused_ = !paused_;
  steps_ = 0;
}

void WatchClock::Step(std::uint64_t nowMs) {
  Catch(nowMs);
  if (paused_) ++steps_;
}

void WatchClock::Faster(std::uint64_t nowMs) {
  Catch(nowMs);
  speed_ = std::min(speed_ + 1, kSpeeds.size() - 1);
}

void WatchClock::Slower(std::uint64_t nowMs) {
  Catch(nowMs);
  if (speed_ > 0) --speed_;
}

bool WatchClock::TakeFrame(int intervalMs, std::uint64_t nowMs) {
  Catch(nowMs);
  if (paused_) {
    if (steps_ == 0) return false;
    --steps_;
    // Playing on after a step goes on from here, not from where the frames stood.
    nextFrameMs_ = sessionMs_ + intervalMs;
    return true;
  }
  if (sessionMs_ < nextFrameMs_) return false;
  // With an interval of 50 and a frame due at 100, session time 130 gives 150, keeping the beat;
  // 400 gives 400, dropping the backlog.
  nextFrameMs_ = std::max(nextFrameMs_ + intervalMs, sessionMs_);
  return true;
}

int WatchClock::RealMsUntil(double sessionMs) const {
  if (paused_) return steps_ > 0 ? 0 : kPausedWaitMs;
  if (sessionMs <= sessionMs_) return 0;
  // Rounded up, since 5 session ms at speed 2 need 3 real ms; 2 would wake too early.
  return static_cast<int>(std::ceil((sessionMs - sessionMs_) / Speed()));
}

int WatchClock::WaitMs(std::uint64_t nowMs) const {
  WatchClock now = *this;
  now.Catch(nowMs);
  return now.RealMsUntil(now.nextFrameMs_);
}

void WatchClock::BeginMoment(int ms, std::uint64_t nowMs) {
  Catch(nowMs);
  momentEndMs_ = sessionMs_ + ms;
}

bool WatchClock::MomentOver(std::uint64_t nowMs) {
  Catch(nowMs);
  if (paused_) {
    if (steps_ == 0) return false;
    --steps_;
    return true;
  }
  if (sessionMs_ < momentEndMs_) return false;
  // The frames due while the box stood come after it, at their pace, without a rush.
  nextFrameMs_ = std::max(nextFrameMs_, sessionMs_);
  return true;
}

int WatchClock::MomentWaitMs(std::uint64_t nowMs) const {
  WatchClock now = *this;
  now.Catch(nowMs);
  return now.RealMsUntil(now.momentEndMs_);
}

}  // namespace qb::watch
