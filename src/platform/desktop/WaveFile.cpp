#include "platform/desktop/WaveFile.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/Errors.h"
#include "platform/ReadOnlyFile.h"
#include "platform/core/ChannelMixer.h"
#include "platform/core/LittleEndian.h"
#include "platform/desktop/SdlOwners.h"

namespace qb {

namespace {

// The game's sounds last a second or two. A bigger file is refused rather than converted: at
// the device's rate a small file of low-rate samples can grow twenty-fold.
constexpr std::int64_t kMaxFileBytes = 8 << 20;
constexpr std::int64_t kMaxConvertedBytes = 256 << 20;

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

[[noreturn]] void Fail(const std::string& fileName, const std::string& why) {
  throw SoundError(FileProblem{FileFault::ReadWave, why, fileName});
}

std::vector<std::uint8_t> ReadWhole(const std::string& fileName) {
  ReadOnlyFile in(fileName);
  if (!in.IsOpen()) Fail(fileName, in.Why());
  std::optional<std::string> content = in.ReadAll(kMaxFileBytes);
  if (!content) Fail(fileName, in.Why());
  if (static_cast<std::int64_t>(content->size()) > kMaxFileBytes) {
    Fail(fileName, TooLargeReason("over " + std::to_string(kMaxFileBytes), kMaxFileBytes));
  }
  return std::vector<std::uint8_t>(content->begin(), content->end());
}

// SDL's reader allocates each chunk at the size its header claims, so every chunk is checked
// to lie inside the file before SDL sees it, and the format is checked to be plain samples.
void CheckRiff(const std::string& fileName, const std::vector<std::uint8_t>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
      std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    Fail(fileName, "not a wave file");
  }
  bool haveFormat = false, haveData = false;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint8_t* chunk = b.data() + at;
    const std::uint64_t size = ReadU32(chunk + 4);
    if (size > b.size() - at - 8) Fail(fileName, "the file is cut off");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16) Fail(fileName, "its format is cut off");
      const std::uint8_t* f = chunk + 8;
      std::uint32_t tag = ReadU16(f), channels = ReadU16(f + 2), rate = ReadU32(f + 4);
      std::uint32_t align = ReadU16(f + 12), bits = ReadU16(f + 14);
      if (tag == kExtensible && size >= 26) tag = ReadU16(f + 24);  // the sub-format's first bytes
      bool plain = (tag == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                   (tag == kFloat && bits == 32);
      if (!plain) Fail(fileName, "its samples are not plain PCM");
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
          align != channels * bits / 8) {
        Fail(fileName, "its format is damaged");
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      haveData = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!haveFormat || !haveData) Fail(fileName, "the file is cut off");
}

}  // namespace

WaveHandle ReadWaveFile(const std::string& fileName, int frequency) {
  std::vector<std::uint8_t> file = ReadWhole(fileName);
  CheckRiff(fileName, file);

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
