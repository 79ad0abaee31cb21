#pragma once
#include <cstdint>

namespace qb {

// The divider lines shimmer from a generator of their own, so that the game's draws do not
// depend on how many frames were drawn.
class ShimmerRandom {
 public:
  int Bit() {
    state_ = Step(state_);
    return LastBit();
  }
  // The bit the last step gave.
  int LastBit() const { return static_cast<int>(state_ >> 63); }
  // As many steps as `steps` calls of Bit() take, in a few dozen operations whatever their
  // number: a frame that draws no divider (qb-replay's unseen frames) still moves the
  // generator on by every bit the dividers would have taken.
  void Skip(std::uint32_t steps);

  bool operator==(const ShimmerRandom&) const = default;

  // One step of the generator (xorshift).
  static constexpr std::uint64_t Step(std::uint64_t s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return s;
  }

 private:
  std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace qb
