#pragma once
#include <cstdint>
#include <random>

namespace qb {

// The game's one random generator. Draw(n) is only ever asked for n >= 1 and yields a whole
// number from 0 to n - 1.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual std::int32_t Draw(std::int32_t n) = 0;
};

// Uniform, seeded from the clock at start-up.
class ClockSeededRandom : public RandomSource {
 public:
  ClockSeededRandom();
  explicit ClockSeededRandom(std::uint64_t seed) : engine_(seed) {}
  std::int32_t Draw(std::int32_t n) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace qb
