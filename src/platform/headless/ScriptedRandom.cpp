/*
 * Yields listed numbers modulo n as draws.
 */
#include "platform/headless/ScriptedRandom.h"

namespace qb {

std::int32_t ScriptedRandom::Draw(std::int32_t n) {
  // A refused draw leaves asked_ and next_ unchanged.
  if (next_ >= values_.size()) throw OutOfDraws();
  asked_.push_back(n);
  return static_cast<std::int32_t>(values_[next_++] % n);
}

}  // namespace qb
