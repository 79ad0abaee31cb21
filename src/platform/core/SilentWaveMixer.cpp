#include <fstream>

#include "platform/Errors.h"
#include "platform/WaveMixer.h"

namespace qb {

// Without a device a wave is still opened, so that a missing file fails here as it would with
// sound: the rest of the game behaves the same either way.
WaveHandle SilentWaveMixer::LoadWave(const std::string& fileName) {
  std::ifstream f(fileName, std::ios::binary);
  char riff[4] = {};
  if (!f.read(riff, 4) || std::string_view(riff, 4) != "RIFF") {
    throw SoundError("cannot open the wave " + fileName);
  }
  auto wave = std::make_shared<WaveData>();
  wave->FileName = fileName;
  return wave;
}

void SilentWaveMixer::PlayOnChannel(int channel, const WaveHandle& wave, int, int) {
  if (!Activated || channel < 0 || channel > 31 || !(Channels & (1u << channel)) || !wave) {
    throw SoundError("the sound channel is not open");
  }
}

}  // namespace qb
