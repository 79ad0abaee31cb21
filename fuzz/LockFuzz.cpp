// The lock file's holder, read by a second copy and written by the first.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  qb::fuzz::FeedLockFile(dir, data, size);
  return 0;
}
