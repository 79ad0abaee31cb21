#pragma once
#include <cstdint>
#include <functional>
#include <optional>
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
  // Once the list is used up, the values `more` gives, each asked for when it is drawn (a
  // recording's draws read from their text as they play, rather than all held at once); it
  // gives none at their end. The n of each draw is no longer kept either (Asked).
  void DrawFrom(std::function<std::optional<std::int64_t>()> more) {
    more_ = std::move(more);
    keepAsked_ = false;
  }
  std::size_t Taken() const { return next_; }
  // Of the list (what `more` has left is not known).
  std::size_t Left() const { return next_ < values_.size() ? values_.size() - next_ : 0; }
  // The n asked for by each draw so far, for tests that check the order of the draws.
  const std::vector<std::int32_t>& Asked() const { return asked_; }

 private:
  std::vector<std::int64_t> values_;
  std::size_t next_ = 0;
  std::function<std::optional<std::int64_t>()> more_;
  bool keepAsked_ = true;
  std::vector<std::int32_t> asked_;
};

}  // namespace qb
