// The save file dat/my.dat, read by LoadData at start-up.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  qb::fuzz::FeedSaveFile(dir, data, size);
  return 0;
}
