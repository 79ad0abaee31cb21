// Every input kept from fuzzing, and every seed the fuzz targets start from, fed to the same
// reader in the same way as the fuzz target does, under the test build's sanitizers. The seeds
// include the files the readers must refuse (a header claiming 30000 x 30000 pixels, cut-off
// files, a text file named as a picture, compressed samples); a reader that crashes, leaks or
// breaks a promise of fuzz/Readers.h on any of them fails here.
#include <gtest/gtest.h>

#include <algorithm>

#include "../../fuzz/Readers.h"

namespace qb::fuzz {
namespace {

const fs::path kSource = QB_SOURCE_DIR;

std::vector<fs::path> Inputs(const std::string& reader) {
  std::vector<fs::path> files;
  for (const fs::path& folder :
       {kSource / "fuzz" / "corpus" / reader, kSource / "tests" / "fuzz-regressions" / reader}) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzInputs, AreReadWithoutFault) {
  const std::string reader = GetParam();
  std::vector<fs::path> files = Inputs(reader);
  ASSERT_FALSE(files.empty()) << "no inputs for " << reader;
  ProgramDir dir(kSource / "assets");
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    std::vector<std::uint8_t> b = Bytes(file);
    if (reader == "save") FeedSaveFile(dir, b.data(), b.size());
    if (reader == "picture") FeedPicture(dir, b.data(), b.size());
    if (reader == "wave") FeedWave(dir, nullptr, b.data(), b.size());
    if (reader == "script") FeedScript(b.data(), b.size());
    if (reader == "draws") FeedDraws(b.data(), b.size());
    if (reader == "recording") FeedRecording(dir, b.data(), b.size());
    if (reader == "lock") FeedLockFile(dir, b.data(), b.size());
    if (reader == "names") FeedFileNames(dir, b.data(), b.size());
    if (reader == "commands") FeedCommands(dir, b.data(), b.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzInputs,
                         ::testing::Values("save", "picture", "wave", "script", "draws",
                                           "recording", "lock", "names", "commands"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace qb::fuzz
