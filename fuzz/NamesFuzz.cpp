// The readers of file names: play records, leftovers, sessions, scratch folders.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  qb::fuzz::FeedFileNames(dir, data, size);
  return 0;
}
