/*
 * Serves each draw from the stored list first, then from the supplier.
 */
#include "platform/headless/ScriptedRandom.h"

namespace qb {

std::int32_t ScriptedRandom::Draw(std::int32_t n) {
  std::int64_t value = 0;
  if (next_ < values_.size()) {
    value = values_[next_];
  } else if (const std::optional<std::int64_t> more = more_ ? more_() : std::nullopt) {
    value = *more;
  } else {
    throw OutOfDraws();
  }
  // A draw that throws never gets here, leaving Taken and Asked unchanged.
  ++next_;
  if (keepAsked_) asked_.push_back(n);
  return static_cast<std::int32_t>(value % n);
}

}  // namespace qb
