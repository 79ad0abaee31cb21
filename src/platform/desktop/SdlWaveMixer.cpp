#include "platform/desktop/SdlWaveMixer.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/desktop/WaveFile.h"

namespace qb {

namespace {

// libasound writes a screenful of its configuration's complaints to standard error when a
// machine has no sound card, through a handler of its own. The library is SDL's, loaded by it
// when it tries ALSA; the handler is set on the same copy before SDL gets to it, and the game
// says once, in a line of its own, what came of it.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void AlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;  // then SDL cannot use ALSA either, and nothing complains
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
    set(&AlsaQuiet);
  }
  // Kept loaded: the handler lives in it for the rest of the program.
}

void SayNoSound() {
  std::fprintf(
      stderr, "qb: %s\n",
      Filled(Tr("no sound device (%1); the game plays without sound"), {SDL_GetError()}).c_str());
}

}  // namespace

std::unique_ptr<SdlWaveMixer> SdlWaveMixer::Open() {
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayNoSound();
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: a click is heard with the click
  want.callback = &SdlWaveMixer::Fill;
  // The callback finds the mixer through its address, so the mixer is made first; the device
  // opens paused, so the callback cannot run before the mixer is complete.
  std::unique_ptr<SdlWaveMixer> mixer(new SdlWaveMixer(0, want.freq));
  want.userdata = mixer.get();
  SDL_AudioDeviceID device =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device == 0) {
    SayNoSound();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mixer->device_ = device;
  mixer->frequency_ = have.freq;
  SDL_PauseAudioDevice(device, 0);
  return mixer;
}

SdlWaveMixer::SdlWaveMixer(SDL_AudioDeviceID device, int frequency)
    : device_(device), frequency_(frequency) {}

SdlWaveMixer::~SdlWaveMixer() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // stops the audio thread before the mixer goes
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SDLCALL SdlWaveMixer::Fill(void* self, Uint8* stream, int len) {
  static_cast<SdlWaveMixer*>(self)->mixer_.Mix(stream, len);
}

WaveHandle SdlWaveMixer::LoadWave(const std::string& fileName) {
  FreeFinished();
  return ReadWaveFile(fileName, frequency_);
}

void SdlWaveMixer::PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) {
  if (!Activated || channel < 0 || channel >= ChannelMixer::kChannels ||
      !(Channels & (1u << channel))) {
    throw SoundError("the sound channel " + std::to_string(channel) + " is not open");
  }
  if (!wave) throw SoundError("no wave to play");
  // Flag 1 clears the channel first, as the original component's did; the game queues (0).
  constexpr int kClearQueue = 1;
  const int times = 1 + std::clamp(loops, 0, 255);
  std::vector<WaveHandle> dropped;
  SDL_LockAudioDevice(device_);
  if (flags & kClearQueue) mixer_.Clear(channel);
  for (int i = 0; i < times; ++i) mixer_.Queue(channel, wave);
  mixer_.TakeFinished(dropped);
  SDL_UnlockAudioDevice(device_);
  if (paused_) {
    SDL_PauseAudioDevice(device_, 0);
    paused_ = false;
  }
}

void SdlWaveMixer::PauseWhenSilent() {
  if (paused_ || device_ == 0) return;
  std::vector<WaveHandle> finished;
  SDL_LockAudioDevice(device_);
  const bool silent = mixer_.Silent();
  mixer_.TakeFinished(finished);
  SDL_UnlockAudioDevice(device_);
  if (silent) {
    SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
  }
}

void SdlWaveMixer::SetOutputLevel(int percent) {
  // The audio thread reads the level as it mixes: set between two of its buffers.
  SDL_LockAudioDevice(device_);
  mixer_.SetLevel(percent);
  SDL_UnlockAudioDevice(device_);
}

void SdlWaveMixer::ReleaseWave(WaveHandle& wave) {
  wave.reset();
  FreeFinished();
}

void SdlWaveMixer::FreeFinished() {
  std::vector<WaveHandle> finished;
  SDL_LockAudioDevice(device_);
  mixer_.TakeFinished(finished);
  SDL_UnlockAudioDevice(device_);
}

}  // namespace qb
