#include "platform/desktop/WaveFile.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/Errors.h"
#include "platform/core/ChannelMixer.h"
#include "platform/core/WaveCheck.h"
#include "platform/desktop/SdlOwners.h"

namespace qb {

namespace {

// A file that converts to far more than a sound of the game is refused.
constexpr std::int64_t kMaxConvertedBytes = 256 << 20;

[[noreturn]] void Fail(const std::string& fileName, const std::string& why) {
  throw SoundError(FileProblem{FileFault::ReadWave, why, fileName});
}

}  // namespace

WaveHandle ReadWaveFile(const std::string& fileName, int frequency) {
  // Checked first: SDL's reader allocates each chunk at the size its header claims.
  WaveLayout layout;
  std::vector<std::uint8_t> file = ReadCheckedWave(fileName, layout);

  SDL_AudioSpec format;
  Uint8* raw = nullptr;
  Uint32 rawBytes = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &raw, &rawBytes)) Fail(fileName, SDL_GetError());
  SdlWavOwner samples(raw);
  file = {};

  // SDL_AudioCVT and not SDL_AudioStream: the stream of SDL 2.26 loses the last few hundred
  // frames of a resampled sound, which would clip the end off every click.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 2,
                        frequency) < 0) {
    Fail(fileName, SDL_GetError());
  }
  const std::int64_t room = static_cast<std::int64_t>(rawBytes) * cvt.len_mult;
  if (room > kMaxConvertedBytes) Fail(fileName, "it is too long for a sound of the game");

  auto wave = std::make_shared<WaveData>();
  wave->FileName = fileName;
  wave->Samples.resize(static_cast<std::size_t>(room));
  if (rawBytes > 0) std::memcpy(wave->Samples.data(), samples.get(), rawBytes);
  samples.reset();
  cvt.buf = wave->Samples.data();
  cvt.len = static_cast<int>(rawBytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) Fail(fileName, SDL_GetError());
  const int converted = cvt.needed ? cvt.len_cvt : cvt.len;
  wave->Samples.resize(static_cast<std::size_t>(converted) / ChannelMixer::kFrameBytes *
                       ChannelMixer::kFrameBytes);
  wave->Samples.shrink_to_fit();
  return wave;
}

}  // namespace qb
