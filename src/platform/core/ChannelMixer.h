#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/WaveMixer.h"

namespace qb {

// The sound component's queues and its mixing, without a device: each channel plays its waves
// one after another, the channels are added together. Samples are signed 16-bit stereo, in the
// machine's byte order, and every wave given to it is already in that form.
//
// Not thread-safe by itself: the owner calls Mix from the audio thread and everything else
// from the game's thread, both under the device's lock.
class ChannelMixer {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kFrameBytes = 4;  // left and right, 16 bits each

  // Puts the wave behind whatever plays or waits on the channel.
  void Queue(int channel, WaveHandle wave);
  // Stops the channel and drops what waits on it.
  void Clear(int channel);
  // Fills out with the next bytes of the mix: silence where nothing plays.
  void Mix(std::uint8_t* out, int bytes);
  // The level the mix is heard at, 0 to WaveMixer::kFullLevel: the sum of the channels is
  // scaled by it before it is clipped, so that a softer mix of loud waves is not a clipped
  // one made softer. 0 is exact silence.
  void SetLevel(int percent);
  int Level() const { return level_; }
  // Hands over the waves that have played to their end. The mixer keeps no reference to them,
  // so the caller can free them after it has let go of the audio lock.
  void TakeFinished(std::vector<WaveHandle>& into);

  std::size_t Waiting(int channel) const { return queues_[channel].size(); }
  bool Silent() const;

 private:
  struct Voice {
    WaveHandle Wave;
    std::size_t Position = 0;  // bytes of the wave already played
  };
  void Retire(Voice& v);

  std::array<std::deque<Voice>, kChannels> queues_;
  std::vector<WaveHandle> finished_;
  std::size_t queued_ = 0;  // voices in all queues: finished_ never needs more room than this
  int level_ = WaveMixer::kFullLevel;
};

}  // namespace qb
