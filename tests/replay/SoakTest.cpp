// Whole runs with random valid clicks and random draws through qb-replay's driver, one process
// per seed; the sanitizers of the test build watch for leaks and bad memory on the way. The
// long version, with resident memory compared, is the soak program beside the benchmarks.
#include <gtest/gtest.h>

#include "testkit/SoakPlayer.h"

namespace qb::soak {
namespace {

constexpr int kRunsPerSeed = 25;

class Soak : public ::testing::TestWithParam<unsigned> {};

TEST_P(Soak, WholeRunsReplayAsPlannedWithoutErrors) {
  SoakPlayer player(fs::path(QB_SOURCE_DIR) / "assets", GetParam());
  for (int run = 0; run < kRunsPerSeed; ++run) {
    std::string fault = player.PlayOne();
    ASSERT_EQ(fault, "") << "seed " << GetParam() << ", run " << run;
  }
}

// Eight streams of runs, 200 in all, so that ctest spreads them over the machine's cores.
INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Range(101u, 109u));

}  // namespace
}  // namespace qb::soak
