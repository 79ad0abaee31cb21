#include "platform/Clock.h"

#include <chrono>

namespace qb {

// Days since 1899-12-30, the epoch of the date-times the frame timer was written against;
// only differences matter, but keeping the epoch keeps the numbers familiar.
double SystemClock::Now() {
  using namespace std::chrono;
  double unixSeconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return 25569.0 + unixSeconds / 86400.0;
}

std::uint64_t MonotonicMilliseconds() {
  using namespace std::chrono;
  return static_cast<std::uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace qb
