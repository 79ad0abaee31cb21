// The dividers' generator: skipping steps leaves it where as many bits drawn one by one would.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/ShimmerRandom.h"

namespace qb::test {
namespace {

TEST(ShimmerRandom, SkippingStepsLeavesItWhereDrawingAsManyBitsWould) {
  // From the first state and from states some way on; counts around the powers of two the
  // skip is made of, the dividers' 390 and the largest count there is.
  const std::uint32_t from[] = {0, 1, 390, 12345};
  const std::uint32_t counts[] = {0,          1,    2,    3,     63,       64,
                                  65,         127,  128,  389,   390,      391,
                                  1000,       4095, 4096, 65537, 1u << 20, (1u << 20) + 390,
                                  0xFFFFFFFFu};
  for (std::uint32_t start : from) {
    ShimmerRandom drawn;
    for (std::uint32_t i = 0; i < start; ++i) drawn.Bit();
    for (std::uint32_t n : counts) {
      SCOPED_TRACE(std::to_string(start) + " bits in, " + std::to_string(n) + " skipped");
      ShimmerRandom skipped = drawn;
      skipped.Skip(n);
      ShimmerRandom oneByOne = drawn;
      // The largest counts are checked against a skip made of smaller ones.
      if (n > (1u << 21)) {
        for (int k = 0; k < 4; ++k) oneByOne.Skip(n / 4);
        oneByOne.Skip(n % 4);
      } else {
        for (std::uint32_t i = 0; i < n; ++i) oneByOne.Bit();
      }
      EXPECT_EQ(skipped, oneByOne);
      EXPECT_EQ(skipped.LastBit(), oneByOne.LastBit());
      EXPECT_EQ(skipped.Bit(), oneByOne.Bit());
    }
  }
}

}  // namespace
}  // namespace qb::test
