#include "platform/Errors.h"
#include "shell/TForm1.h"

namespace qb {

// Every sound is a fresh load queued on channel 0, so the sounds of one step are heard one
// after another. A sound that cannot be played is simply not heard.
void TForm1::PlayWave(const std::string& name) {
  if (OnPlayWave) OnPlayWave(name);
  try {
    WaveSlot[0] = WaveMix1.LoadWave(DataPath("/dat/" + name));
    WaveMix1.PlayOnChannel(0, WaveSlot[0], 0, 0);
  } catch (const SoundError&) {
  }
}

}  // namespace qb
