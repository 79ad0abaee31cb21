#pragma once

namespace qb {

// The wall-clock date-time, as a count of days (with the fraction of the day), the form the
// frame timer's interval check keeps its next check in.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;
};

class SystemClock : public Clock {
 public:
  double Now() override;
};

// A clock that stands still until it is set; for tests and the replay driver.
class FixedClock : public Clock {
 public:
  explicit FixedClock(double now = 0) : now_(now) {}
  double Now() override { return now_; }
  void Set(double now) { now_ = now; }
  void AddSeconds(double s) { now_ += s / 86400.0; }

 private:
  double now_;
};

}  // namespace qb
