#include "shell/ShimmerRandom.h"

#include <array>

namespace qb {
namespace {

// A step of the generator is linear over the bits of its state: each bit of the state after
// it is the XOR of some bits before it. A linear map of 64 bits is kept as what it makes of
// each single bit; n steps are the map of one step raised to the n-th power, made of the
// powers of two of it below, worked out when the program is compiled.
using BitMap = std::array<std::uint64_t, 64>;

constexpr std::uint64_t Apply(const BitMap& map, std::uint64_t state) {
  std::uint64_t out = 0;
  // Without a branch on each bit, half of which a processor would guess wrong.
  for (int bit = 0; bit < 64; ++bit) {
    out ^= map[static_cast<std::size_t>(bit)] & (0 - ((state >> bit) & 1));
  }
  return out;
}

constexpr int kPowers = 32;  // every count of steps a 32-bit number holds

constexpr std::array<BitMap, kPowers> Powers() {
  std::array<BitMap, kPowers> powers{};
  for (int bit = 0; bit < 64; ++bit)
    powers[0][static_cast<std::size_t>(bit)] = ShimmerRandom::Step(1ull << bit);
  for (std::size_t p = 1; p < kPowers; ++p) {
    for (std::size_t bit = 0; bit < 64; ++bit) {
      powers[p][bit] = Apply(powers[p - 1], powers[p - 1][bit]);
    }
  }
  return powers;
}

constexpr std::array<BitMap, kPowers> kStepsByPowerOfTwo = Powers();

}  // namespace

void ShimmerRandom::Skip(std::uint32_t steps) {
  for (std::size_t p = 0; steps != 0; ++p, steps >>= 1) {
    if (steps & 1) state_ = Apply(kStepsByPowerOfTwo[p], state_);
  }
}

}  // namespace qb
