#pragma once
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/Random.h"

namespace qb {

class OutOfDraws : public std::runtime_error {
 public:
  OutOfDraws() : std::runtime_error("out of draws") {}
};

// Plays back a list of numbers: each draw takes the next value v and yields v mod n, and
// throws OutOfDraws when the list is used up. Lets a test or a bug report reproduce any run
// draw for draw.
class ScriptedRandom : public RandomSource {
 public:
  ScriptedRandom() = default;
  explicit ScriptedRandom(std::vector<std::int64_t> values) : values_(std::move(values)) {}
  std::int32_t Draw(std::int32_t n) override;
  void Push(std::int64_t v) { values_.push_back(v); }
  void Append(const std::vector<std::int64_t>& vs) {
    values_.insert(values_.end(), vs.begin(), vs.end());
  }
  std::size_t Taken() const { return next_; }
  std::size_t Left() const { return values_.size() - next_; }
  // The n asked for by each draw so far, for tests that check the order of the draws.
  const std::vector<std::int32_t>& Asked() const { return asked_; }

 private:
  std::vector<std::int64_t> values_;
  std::size_t next_ = 0;
  std::vector<std::int32_t> asked_;
};

}  // namespace qb
