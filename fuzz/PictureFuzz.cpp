// A picture file on its way into the bitmap bank: the start picture at start-up, then the
// same file as the background enlarged eight times.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  qb::fuzz::FeedPicture(dir, data, size);
  return 0;
}
