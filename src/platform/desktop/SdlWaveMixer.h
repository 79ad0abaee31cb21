#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/WaveMixer.h"
#include "platform/core/ChannelMixer.h"

namespace qb {

// The wave mixer on the default SDL audio device. Waves are converted once, when they are
// opened, to the device's own format (signed 16-bit stereo at the device's rate), so that the
// audio thread only adds samples.
class SdlWaveMixer : public WaveMixer {
 public:
  // None when there is no audio device or it cannot be opened.
  static std::unique_ptr<SdlWaveMixer> Open();
  ~SdlWaveMixer() override;
  SdlWaveMixer(const SdlWaveMixer&) = delete;
  SdlWaveMixer& operator=(const SdlWaveMixer&) = delete;

  WaveHandle LoadWave(const std::string& fileName) override;
  void PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) override;
  void ReleaseWave(WaveHandle& wave) override;
  void SetOutputLevel(int percent) override;

  int Frequency() const { return frequency_; }
  // Pauses the device while nothing is queued, so that the game's mixer is not run to add up
  // silence; the next PlayOnChannel starts it again. (SDL's audio thread still wakes once a
  // buffer, about forty times a second, to hand the device silence. Closing the device would
  // stop that too, but opening it again on a sound server takes long enough to be heard late
  // on the next click.) Called once a frame.
  void PauseWhenSilent();

 private:
  SdlWaveMixer(SDL_AudioDeviceID device, int frequency);
  static void SDLCALL Fill(void* self, Uint8* stream, int len);
  // Takes the waves the audio thread has finished with and frees them outside the lock.
  void FreeFinished();

  SDL_AudioDeviceID device_;
  int frequency_;
  bool paused_ = false;
  ChannelMixer mixer_;  // guarded by the device's lock
};

}  // namespace qb
