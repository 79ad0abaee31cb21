/*
 * Seeds an engine from the system clock; both ends of the range count, so n must be at least 1.
 */
#include "platform/Random.h"

#include <chrono>

namespace qb {

ClockSeededRandom::ClockSeededRandom()
    : engine_(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())) {
}

std::int32_t ClockSeededRandom::Draw(std::int32_t n) {
  std::uniform_int_distribution<std::int32_t> d(0, n - 1);
  return d(engine_);
}

}  // namespace qb
