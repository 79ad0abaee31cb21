#pragma once
#include <cstdint>

namespace qb {

// The wall-clock date-time, as a count of days (with the fraction of the day), the form the
// frame timer's interval check keeps its next check in.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;
  // The caller has let `seconds` go by before its next Now() (a frame's interval): a clock of
  // the real time has seen them pass on its own; one that stands still is moved by them.
  virtual void Pass(double seconds) { (void)seconds; }
};

class SystemClock : public Clock {
 public:
  double Now() override;
};

// Milliseconds of a monotonic clock, for the frame timer and every wait with a deadline.
std::uint64_t MonotonicMilliseconds();

}  // namespace qb
