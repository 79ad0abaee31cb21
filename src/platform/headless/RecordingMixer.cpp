/*
 * Notes each wave played on a channel, once the silent mixer has taken the call.
 */
#include "platform/headless/RecordingMixer.h"

#include <ostream>

namespace qb {

void RecordingMixer::PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) {
  SilentWaveMixer::PlayOnChannel(channel, wave, flags, loops);
  // Skipped when the base call throws; wave must not be null here.
  Plays.push_back({channel, wave->FileName, flags, loops});
}

std::ostream& operator<<(std::ostream& out, const RecordingMixer::Played& p) {
  return out << "(" << p.Channel << ", " << p.File << ", " << p.Flags << ", " << p.Loops << ")";
}

}  // namespace qb
