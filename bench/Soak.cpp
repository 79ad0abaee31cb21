// The long soak: thousands of whole runs with random valid clicks and random draws through
// qb-replay's driver in one process. Resident memory after the first hundred runs (once every
// cache has filled) and after the last must stay within a megabyte of each other, and no run
// may report an error or stray from its plan.
//
//   soak [RUNS [SEED]]      defaults: 10000 runs, seed 1
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "testkit/SoakPlayer.h"

namespace {

// Resident set size in bytes, from the second field of /proc/self/statm.
long long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

constexpr long long kMaxGrowth = 1 << 20;
constexpr int kSettleRuns = 100;

}  // namespace

// An exception that escapes ends the soak with its message, which is all a measurement can do.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
  const int runs = argc > 1 ? std::atoi(argv[1]) : 10000;
  const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 1;
  if (runs < kSettleRuns) {
    std::fprintf(stderr, "soak: at least %d runs are needed to compare memory\n", kSettleRuns);
    return 2;
  }

  qb::soak::SoakPlayer player(std::filesystem::path(QB_SOURCE_DIR) / "assets", seed);
  const auto start = std::chrono::steady_clock::now();
  long long settled = 0;
  long long clicks = 0;
  for (int run = 1; run <= runs; ++run) {
    std::string fault = player.PlayOne();
    if (!fault.empty()) {
      std::fprintf(stderr, "soak: run %d (seed %u): %s\n", run, seed, fault.c_str());
      return 1;
    }
    clicks += player.LastClicks();
    if (run % 500 == 0) player.RemovePlayRecords();
    if (run == kSettleRuns) settled = ResidentBytes();
    if (run % 1000 == 0) {
      std::printf("soak: %5d runs, resident %.2f MB\n", run,
                  static_cast<double>(ResidentBytes()) / 1048576.0);
      std::fflush(stdout);
    }
  }
  const long long last = ResidentBytes();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::printf(
      "soak: %d whole runs (%d clears, %d game overs, %lld clicks) in %.0f s, "
      "%.1f ms a run\n",
      runs, player.Clears(), player.GameOvers(), clicks, seconds, 1e3 * seconds / runs);
  std::printf(
      "soak: resident after run %d: %lld KB, after run %d: %lld KB, growth %+lld KB "
      "(limit %lld KB)\n",
      kSettleRuns, settled / 1024, runs, last / 1024, (last - settled) / 1024, kMaxGrowth / 1024);
  if (last - settled >= kMaxGrowth) {
    std::fprintf(stderr, "soak: resident memory grew by more than 1 MB\n");
    return 1;
  }
  return 0;
}
