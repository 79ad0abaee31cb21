#pragma once
#include "platform/Clock.h"

namespace qb {

// A clock that stands still until it is moved: the replay driver and the tests move it by one
// timer interval per frame, so that the frame timer's interval check sees the time it would
// see on a desktop that keeps up.
class FixedClock : public Clock {
 public:
  // 15 March 2023 in the clock's count of days: an ordinary date, later than the frame timer's
  // first check (which starts at 0), so that the first frame checks its interval as it does
  // on a real clock.
  static constexpr double kSomeDay = 45000.0;
  static constexpr double kSecondsADay = 86400.0;

  explicit FixedClock(double now = kSomeDay) : now_(now) {}
  double Now() override { return now_; }
  void Set(double now) { now_ = now; }
  void Pass(double seconds) override { now_ += seconds / kSecondsADay; }

 private:
  double now_;
};

}  // namespace qb
