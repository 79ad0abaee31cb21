// A wave file opened by the sound device's mixer (SDL's dummy device), mixed and played.
#include <cstdlib>
#include <memory>

#include "Readers.h"
#include "platform/desktop/SdlWaveMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static qb::fuzz::ProgramDir dir(std::filesystem::path(QB_SOURCE_DIR) / "assets");
  static std::unique_ptr<qb::SdlWaveMixer> device = [] {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto d = std::make_unique<qb::SdlWaveMixer>();
    d->Start();  // without a device it says so once, and the waves still open
    return d;
  }();
  qb::fuzz::FeedWave(dir, device.get(), data, size);
  return 0;
}
