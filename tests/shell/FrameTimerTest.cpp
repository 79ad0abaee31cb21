// The message loop's frame timer: when its event fires and how long the loop may wait.
#include <gtest/gtest.h>

#include <vector>

#include "shell/FrameTimer.h"

namespace qb::test {
namespace {

// One look at the timer: the time it is polled (or, with poll false, only asked how long to
// wait), whether the timer is on then, whether the event fires and what the poll says.
struct Look {
  std::uint64_t at;
  bool enabled;
  bool poll;
  bool fires;
  int says;
};

struct TimerCase {
  const char* name;
  int interval;
  int eventTakesMs;  // how long the clock moves while the event runs
  std::vector<Look> looks;
};

TEST(FrameTimer, FiresOnceAnIntervalHasPassedSinceTheEndOfTheLastEvent) {
  const std::vector<TimerCase> cases = {
      {"the first is due an interval after the start",
       90,
       0,
       {{1000, true, false, false, 90},
        {1089, true, true, false, 1},
        {1090, true, true, true, 90},
        {1100, true, true, false, 80}}},
      {"late is fired at once and the next counts from then, never bunched",
       90,
       0,
       {{1500, true, true, true, 90}, {1500, true, true, false, 90}, {1591, true, true, true, 90}}},
      {"a slow event delays the next by its own length",
       90,
       40,
       {{1090, true, true, true, 90}, {1219, true, true, false, 1}, {1220, true, true, true, 90}}},
      {"off: nothing fires, the loop waits its own while, and the due time stays",
       90,
       0,
       {{1200, false, true, false, FrameTimer::kOffWaitMs},
        {1200, false, false, false, 0},
        {1200, true, true, true, 90}}},
      {"waiting, not polling, never fires",
       90,
       0,
       {{1050, true, false, false, 40},
        {5000, true, false, false, 0},
        {5000, true, true, true, 90}}},
  };
  for (const TimerCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t now = 1000;
    TTimer timer;
    timer.Interval = c.interval;
    int fired = 0;
    FrameTimer frames(
        timer, [&] { return now; },
        [&] {
          ++fired;
          now += static_cast<std::uint64_t>(c.eventTakesMs);
        });
    for (const Look& look : c.looks) {
      SCOPED_TRACE(look.at);
      now = look.at;
      timer.Enabled = look.enabled;
      const int before = fired;
      const int says = look.poll ? frames.Poll() : frames.WaitMs();
      EXPECT_EQ(fired - before, look.fires ? 1 : 0);
      EXPECT_EQ(says, look.says);
    }
  }
}

}  // namespace
}  // namespace qb::test
