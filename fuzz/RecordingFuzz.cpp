// The watch's loading of a recording: its header, its script and its draws file.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  qb::fuzz::FeedRecording(dir, data, size);
  return 0;
}
