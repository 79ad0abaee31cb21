#include "platform/headless/RecordingMixer.h"

namespace qb {

void RecordingMixer::PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) {
  SilentWaveMixer::PlayOnChannel(channel, wave, flags, loops);
  Plays.push_back({channel, wave->FileName, flags, loops});
}

}  // namespace qb
