// qb-replay's draws parser.
#include "Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qb::fuzz::FeedDraws(data, size);
  // Refused input also gets here, because FeedDraws catches BadInput itself.
  return 0;
}
