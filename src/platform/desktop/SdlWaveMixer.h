#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/WaveMixer.h"
#include "platform/core/ChannelMixer.h"
#include "platform/core/DeviceRest.h"

namespace qb {

class DeviceCloser;

// The wave mixer on the default SDL audio device. Waves are converted once, when they are
// opened, to the mixing format (signed 16-bit stereo at kMixRate), so that the audio thread
// only adds samples; SDL converts further only where the device will not take that format.
//
// The device is open only while the game makes sound, and for a rest after it (DeviceRest):
// PlayOnChannel opens it, the frames pause and then close it, and a close runs on a thread
// of its own, since on a sound server it can take seconds.
class SdlWaveMixer : public WaveMixer {
 public:
  static constexpr int kMixRate = 44100;

  // A mixer with no device yet: waves open, nothing plays until Start.
  SdlWaveMixer();
  // Closes the device as quitting does: a slow close is waited on a moment only.
  ~SdlWaveMixer() override;
  SdlWaveMixer(const SdlWaveMixer&) = delete;
  SdlWaveMixer& operator=(const SdlWaveMixer&) = delete;

  // Starts SDL's sound and opens the device, which then rests until the first sound. When
  // there is no sound device it says so, once, and the mixer stays silent for good.
  void Start();

  WaveHandle LoadWave(const std::string& fileName) override;
  void PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) override;
  void ReleaseWave(WaveHandle& wave) override;
  void SetOutputLevel(int percent) override;

  // Called once a frame: pauses the device when nothing is left to play, closes it after its
  // rest, and frees the waves that have played.
  void Rest();

  // Whether a device is still being closed on the closing thread: then SDL's sound must not
  // be shut down under it, even as the program ends.
  static bool StillClosing();

 private:
  void Do(DeviceRest::Step step);
  bool OpenDevice();
  // Takes the waves the audio thread has finished with and frees them outside the lock.
  void FreeFinished();
  void Lock();
  void Unlock();
  static void SDLCALL Fill(void* self, Uint8* stream, int len);

  bool started_ = false;  // SDL's sound is up: devices can be opened
  SDL_AudioDeviceID device_ = 0;
  DeviceRest rest_;
  std::shared_ptr<DeviceCloser> closer_;
  ChannelMixer mixer_;  // guarded by the open device's lock while there is one
};

}  // namespace qb
