// The window tests' entry. The suite's Xvfb takes whatever display the system finds free when
// it starts (tests/e2e/xvfb.sh) and writes its number into its folder, which ctest names in
// QB_E2E_XVFB: the tests learn their DISPLAY from there, so no run ever borrows another's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "e2e/Basics.h"

namespace {

// DISPLAY from the folder of the suite's Xvfb; false, said, when it holds no number.
bool UseTheSuitesXvfb(const std::string& folder) {
  std::ifstream in(qb::e2e::fs::path(folder) / "display");
  int number = -1;
  if (!(in >> number) || number < 0) {
    std::fprintf(stderr,
                 "%s/display holds no display number: the suite's Xvfb is not running (ctest "
                 "starts it with the tests that need it)\n",
                 folder.c_str());
    return false;
  }
  setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const std::string folder = qb::e2e::Env("QB_E2E_XVFB"); !folder.empty()) {
    if (!UseTheSuitesXvfb(folder)) return 1;
  }
  return RUN_ALL_TESTS();
}
