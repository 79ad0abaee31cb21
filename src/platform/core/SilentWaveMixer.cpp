#include <optional>

#include "platform/Errors.h"
#include "platform/ReadOnlyFile.h"
#include "platform/WaveMixer.h"

namespace qb {

namespace {
constexpr std::int64_t kRiffTagBytes = 4;
}  // namespace

// Without a device a wave is still opened, so that a missing file fails here as it would with
// sound: the rest of the game behaves the same either way. Through the game's reader, so that
// a FIFO at a wave's name is refused at once rather than waited on.
WaveHandle SilentWaveMixer::LoadWave(const std::string& fileName) {
  ReadOnlyFile in(fileName);
  if (!in.IsOpen()) throw SoundError(FileProblem{FileFault::ReadWave, in.Why(), fileName});
  // Only the file's first bytes say whether it is a wave.
  std::optional<std::string> start = in.ReadAll(kRiffTagBytes - 1);
  if (!start) throw SoundError(FileProblem{FileFault::ReadWave, in.Why(), fileName});
  if (start->substr(0, kRiffTagBytes) != "RIFF") {
    throw SoundError(FileProblem{FileFault::ReadWave, "not a wave file", fileName});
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
