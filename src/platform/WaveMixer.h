#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// One opened wave, ready to be mixed: its samples already in the mixer's output format.
struct WaveData {
  std::string FileName;
  std::vector<std::uint8_t> Samples;
};
using WaveHandle = std::shared_ptr<const WaveData>;

// The sound component: opens waves and plays them on numbered channels.
class WaveMixer {
 public:
  virtual ~WaveMixer() = default;

  // Reads an uncompressed PCM wave file. Throws SoundError if it is missing or unusable.
  virtual WaveHandle LoadWave(const std::string& fileName) = 0;
  // Flags 0 queue the wave behind whatever plays or waits on the channel; loops 0 plays it
  // once. Throws SoundError if the channel is not open or the mixer is not active.
  virtual void PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) = 0;
  // Lets go of an opened wave. A wave still queued plays to its end and is freed after it.
  virtual void ReleaseWave(WaveHandle& wave) = 0;
  // How loud what plays is heard, from 0 (silence) to kFullLevel (the waves as they are), for
  // the player's volume and mute; the game itself never sets it. A mixer without a device
  // has nothing to make louder or softer.
  virtual void SetOutputLevel(int percent) { (void)percent; }
  static constexpr int kFullLevel = 100;

  bool Activated = true;
  std::uint32_t Channels = 31;  // a bit per open channel: 0 to 4
};

// A mixer that has no device: it opens waves and plays nothing. Used when there is no sound
// device, and by the headless services (platform/headless), which note what it plays.
class SilentWaveMixer : public WaveMixer {
 public:
  WaveHandle LoadWave(const std::string& fileName) override;
  void PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) override;
  void ReleaseWave(WaveHandle& wave) override { wave.reset(); }

 private:
  // The files found to be waves, kept open, by name (SilentWaveMixer.cpp).
  struct Known;
  std::map<std::string, std::shared_ptr<Known>> known_;
};

}  // namespace qb
