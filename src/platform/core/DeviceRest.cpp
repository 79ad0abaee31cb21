/*
 * Turns sound requests, frames and quitting into steps for the device's owner. Closes are counted
 * apart from the state, as a new device may open while an old one is still closing.
 */
#include "platform/core/DeviceRest.h"

namespace qb {

DeviceRest::Step DeviceRest::Sound() {
  switch (state_) {
    case State::Closed: return Step::Open;
    case State::Paused: state_ = State::Playing; return Step::Resume;
    case State::Playing:
    case State::Ended: break;
  }
  return Step::None;
}

void DeviceRest::Opened(bool ok) {
  if (state_ == State::Closed && ok) state_ = State::Playing;
}

DeviceRest::Step DeviceRest::Frame(std::int64_t now, bool silent) {
  if (state_ == State::Playing && silent) {
    state_ = State::Paused;
    pausedAt_ = now;
    return Step::Pause;
  }
  // A clock that went back (it should not: it is monotonic) restarts the rest rather than
  // ending it early or never.
  if (state_ == State::Paused && now < pausedAt_) pausedAt_ = now;
  // Paused at 1000, the device closes on the first frame at 6000 or later, unless Sound resumes it
  // before.
  if (state_ == State::Paused && now - pausedAt_ >= kRestMs) {
    state_ = State::Closed;
    ++closing_;
    return Step::Close;
  }
  return Step::None;
}

void DeviceRest::CloseDone() {
  if (closing_ > 0) --closing_;
}

DeviceRest::Step DeviceRest::Quit(std::int64_t now) {
  const bool open = state_ == State::Playing || state_ == State::Paused;
  // A repeated Quit keeps the first time, so it cannot lengthen the wait.
  if (state_ != State::Ended) quitAt_ = now;
  state_ = State::Ended;
  if (!open) return Step::None;
  ++closing_;
  return Step::Close;
}

bool DeviceRest::Waiting(std::int64_t now) const {
  return state_ == State::Ended && closing_ > 0 && now - quitAt_ < kQuitWaitMs;
}

}  // namespace qb
