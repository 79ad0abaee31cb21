// A wave file opened by the sound device's mixer (SDL's dummy device), mixed and played.
#include <cstdlib>

#include "Readers.h"
#include "platform/desktop/SdlWaveMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  static std::unique_ptr<qb::SdlWaveMixer> device = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto d = qb::SdlWaveMixer::Open();
    if (!d) std::fprintf(stderr, "no dummy sound device: the wave reader runs without one\n");
    return d;
  }();
  qb::fuzz::FeedWave(dir, device.get(), data, size);
  return 0;
}
