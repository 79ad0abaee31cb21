#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/WaveMixer.h"

namespace qb {

// The silent mixer, noting every wave it is asked to play: it opens waves as the sound device
// does, so that a missing or broken file fails in the same place, and plays nothing.
class RecordingMixer : public SilentWaveMixer {
 public:
  struct Played {
    int Channel;
    std::string File;  // the full name the wave was opened with
    int Flags;
    int Loops;
    friend bool operator==(const Played&, const Played&) = default;
    // "(channel, file, flags, loops)", for the messages of failed tests.
    friend std::ostream& operator<<(std::ostream& out, const Played& p);
  };

  void PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) override;

  // Every wave played, in order.
  std::vector<Played> Plays;
};

}  // namespace qb
