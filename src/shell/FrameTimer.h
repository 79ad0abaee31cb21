#pragma once
// The frame timer of the message loop: one Timer1Timer per interval, measured from the end of
// the last one, as a message-based timer fires. The loop waits for events until it is due;
// the dialogs' modal loop keeps it running through their idle hook.
#include <cstdint>
#include <functional>

#include "shell/TTimer.h"

namespace qb {

class FrameTimer {
 public:
  // How long a loop waits for events while the timer is off.
  static constexpr int kOffWaitMs = 250;

  // `now` reads a monotonic clock in milliseconds; `fire` is the timer's event. The first is
  // due one interval from now.
  FrameTimer(const TTimer& timer, std::function<std::uint64_t()> now, std::function<void()> fire);

  // Fires the event when it is due and the timer is on; how long until it is due again, or
  // kOffWaitMs while it is off.
  int Poll();
  // How long the loop can wait for events before the event is due; 0 when it is.
  int WaitMs() const;

 private:
  std::uint64_t Interval() const { return static_cast<std::uint64_t>(timer_.Interval); }

  const TTimer& timer_;
  std::function<std::uint64_t()> now_;
  std::function<void()> fire_;
  std::uint64_t due_;
};

}  // namespace qb
