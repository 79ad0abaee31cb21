#include "platform/desktop/SdlWaveMixer.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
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

// Devices handed to a closing thread and not yet closed, in every mixer of the program.
std::atomic<int> g_closesLeft{0};

std::int64_t MixerNow() { return static_cast<std::int64_t>(SDL_GetTicks64()); }

}  // namespace

// Closes devices one after another on a thread of its own, started with the first close, so
// that the game's thread never waits on a slow sound server. What the thread works on is
// shared with it, so that it can outlive the mixer when a close is left behind at the end.
class DeviceCloser {
 public:
  DeviceCloser() : shared_(std::make_shared<Shared>()) {}
  ~DeviceCloser() {
    {
      std::lock_guard<std::mutex> hold(shared_->Lock);
      shared_->Stop = true;
    }
    shared_->Wake.notify_all();
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> hold(shared_->Lock);
    const bool idle = shared_->ToClose.empty() && !shared_->Closing;
    hold.unlock();
    // A close still in flight is not waited on: the thread ends by itself after it.
    if (idle) {
      thread_.join();
    } else {
      thread_.detach();
    }
  }
  DeviceCloser(const DeviceCloser&) = delete;
  DeviceCloser& operator=(const DeviceCloser&) = delete;

  // Hands over a paused device, which no callback of it runs for any more.
  void Close(SDL_AudioDeviceID device) {
    ++g_closesLeft;
    {
      std::lock_guard<std::mutex> hold(shared_->Lock);
      shared_->ToClose.push_back(device);
    }
    if (!thread_.joinable()) thread_ = std::thread(&DeviceCloser::Work, shared_);
    shared_->Wake.notify_all();
  }

  // The closes finished since the last call, after waiting up to `wait` for one when none has.
  int TakeDone(std::chrono::milliseconds wait = std::chrono::milliseconds(0)) {
    std::unique_lock<std::mutex> hold(shared_->Lock);
    if (wait.count() > 0) shared_->Done.wait_for(hold, wait, [&] { return shared_->Closed > 0; });
    const int closed = shared_->Closed;
    shared_->Closed = 0;
    return closed;
  }

 private:
  struct Shared {
    std::mutex Lock;
    std::condition_variable Wake, Done;
    std::deque<SDL_AudioDeviceID> ToClose;
    bool Closing = false;
    bool Stop = false;
    int Closed = 0;  // closes finished and not yet taken
  };

  // Sleeps until there is a device to close: an idle mixer's thread never wakes.
  static void Work(std::shared_ptr<Shared> shared) {
    std::unique_lock<std::mutex> hold(shared->Lock);
    for (;;) {
      shared->Wake.wait(hold, [&] { return shared->Stop || !shared->ToClose.empty(); });
      if (shared->ToClose.empty()) return;
      const SDL_AudioDeviceID device = shared->ToClose.front();
      shared->ToClose.pop_front();
      shared->Closing = true;
      hold.unlock();
      SDL_CloseAudioDevice(device);
      --g_closesLeft;
      hold.lock();
      shared->Closing = false;
      ++shared->Closed;
      shared->Done.notify_all();
    }
  }

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
};

SdlWaveMixer::SdlWaveMixer() : closer_(std::make_shared<DeviceCloser>()) {}

SdlWaveMixer::~SdlWaveMixer() {
  Do(rest_.Quit(MixerNow()));
  constexpr auto kSlice = std::chrono::milliseconds(10);
  while (rest_.Waiting(MixerNow())) {
    for (int n = closer_->TakeDone(kSlice); n > 0; --n) rest_.CloseDone();
  }
  closer_.reset();
  // A close left behind still runs inside SDL's sound, which must stay up under it; the
  // program is ending, and the system frees what is left.
  if (started_ && !StillClosing()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWaveMixer::StillClosing() { return g_closesLeft.load() > 0; }

void SdlWaveMixer::Start() {
  if (started_) return;
  QuietenAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    SayNoSound();
    return;
  }
  started_ = true;
  // Opened once now, so that a machine without a sound device is told so at the start; then
  // it rests like any device with nothing to play.
  Do(rest_.Sound());
  if (device_ == 0) {
    SayNoSound();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    started_ = false;
    return;
  }
  Do(rest_.Frame(MixerNow(), true));
}

bool SdlWaveMixer::OpenDevice() {
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: a click is heard with the click
  want.callback = &SdlWaveMixer::Fill;
  want.userdata = this;
  // No change allowed: the waves are already in this format, and every device this mixer
  // opens must take them as they are. SDL converts where the device itself differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlWaveMixer::Do(DeviceRest::Step step) {
  switch (step) {
    case DeviceRest::Step::None: break;
    case DeviceRest::Step::Open: rest_.Opened(started_ && OpenDevice()); break;
    case DeviceRest::Step::Resume: SDL_PauseAudioDevice(device_, 0); break;
    case DeviceRest::Step::Pause: SDL_PauseAudioDevice(device_, 1); break;
    case DeviceRest::Step::Close:
      // Paused under its lock first: from then on no callback of it reads the mixer, which
      // the game's thread then has to itself, or shares with the next device only.
      SDL_PauseAudioDevice(device_, 1);
      closer_->Close(device_);
      device_ = 0;
      break;
  }
}

void SdlWaveMixer::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlWaveMixer::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SDLCALL SdlWaveMixer::Fill(void* self, Uint8* stream, int len) {
  static_cast<SdlWaveMixer*>(self)->mixer_.Mix(stream, len);
}

WaveHandle SdlWaveMixer::LoadWave(const std::string& fileName) {
  FreeFinished();
  return ReadWaveFile(fileName, kMixRate);
}

void SdlWaveMixer::PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) {
  if (!Activated || channel < 0 || channel >= ChannelMixer::kChannels ||
      !(Channels & (1u << channel))) {
    throw SoundError("the sound channel " + std::to_string(channel) + " is not open");
  }
  if (!wave) throw SoundError("no wave to play");
  if (!started_) return;  // no sound device: nothing is heard, as without this mixer
  // Flag 1 clears the channel first, as the original component's did; the game queues (0).
  constexpr int kClearQueue = 1;
  const int times = 1 + std::clamp(loops, 0, 255);
  std::vector<WaveHandle> dropped;
  // Queued before a closed device opens, so that its first buffer already holds the sound.
  Lock();
  if (flags & kClearQueue) mixer_.Clear(channel);
  for (int i = 0; i < times; ++i) mixer_.Queue(channel, wave);
  mixer_.TakeFinished(dropped);
  Unlock();
  Do(rest_.Sound());
  if (device_ == 0) {
    // The device would not open (the server has gone): what waits would never play.
    for (int c = 0; c < ChannelMixer::kChannels; ++c) mixer_.Clear(c);
    mixer_.TakeFinished(dropped);
  }
}

void SdlWaveMixer::Rest() {
  if (!started_) return;
  for (int n = closer_->TakeDone(); n > 0; --n) rest_.CloseDone();
  std::vector<WaveHandle> finished;
  Lock();
  const bool silent = mixer_.Silent();
  mixer_.TakeFinished(finished);
  Unlock();
  Do(rest_.Frame(MixerNow(), silent));
}

void SdlWaveMixer::SetOutputLevel(int percent) {
  // The audio thread reads the level as it mixes: set between two of its buffers.
  Lock();
  mixer_.SetLevel(percent);
  Unlock();
}

void SdlWaveMixer::ReleaseWave(WaveHandle& wave) {
  wave.reset();
  FreeFinished();
}

void SdlWaveMixer::FreeFinished() {
  std::vector<WaveHandle> finished;
  Lock();
  mixer_.TakeFinished(finished);
  Unlock();
}

}  // namespace qb
