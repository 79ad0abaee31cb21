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

std::int32_t ScriptedRandom::Draw(std::int32_t n) {
  if (next_ >= values_.size()) throw OutOfDraws();
  asked_.push_back(n);
  return static_cast<std::int32_t>(values_[next_++] % n);
}

}  // namespace qb
