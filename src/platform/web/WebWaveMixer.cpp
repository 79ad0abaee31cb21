#include "platform/web/WebWaveMixer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Messages.h"
#include "platform/core/ChannelMixer.h"
#include "platform/core/LittleEndian.h"
#include "platform/core/WaveCheck.h"

// Page.js: the audio context and the channels' queues.
extern "C" {
int qb_audio_available();
// The samples (planar, one run of frames per channel) as a buffer of the page's; its number.
int qb_audio_wave(const float* samples, int frames, int channels, int rate);
void qb_audio_release(int wave);
// Plays the wave `times` times behind what plays on the channel, or at once with `clear`.
void qb_audio_play(int channel, int wave, int clear, int times);
void qb_audio_rest();
}

namespace qb {

namespace {

// A wave as the page holds it: its number there. Freed there with the last handle to it.
struct PageWave : WaveData {
  int Id = 0;
  ~PageWave() { qb_audio_release(Id); }
};

float SampleAt(const std::uint8_t* p, const WaveLayout& layout) {
  if (layout.Float) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  switch (layout.Bits) {
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
    case 24: {
      const std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) |
                                                       (static_cast<std::uint32_t>(p[2]) << 24));
      return static_cast<float>(v / 2147483648.0);
    }
    default: return static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
  }
}

}  // namespace

std::unique_ptr<WebWaveMixer> WebWaveMixer::Open() {
  if (!qb_audio_available()) {
    std::fprintf(stderr, "qb: %s\n",
                 Filled(Tr("no sound device (%1); the game plays without sound"),
                        {Tr("this browser has no Web Audio")})
                     .c_str());
    return nullptr;
  }
  return std::unique_ptr<WebWaveMixer>(new WebWaveMixer());
}

WaveHandle WebWaveMixer::LoadWave(const std::string& fileName) {
  WaveLayout layout;
  const std::vector<std::uint8_t> file = ReadCheckedWave(fileName, layout);
  const int bytesPerFrame = layout.Channels * layout.Bits / 8;
  const std::size_t available = std::min(layout.DataBytes, file.size() - layout.DataAt);
  const int frames = static_cast<int>(available / static_cast<std::size_t>(bytesPerFrame));
  std::vector<float> planar(static_cast<std::size_t>(frames) * layout.Channels);
  const std::uint8_t* at = file.data() + layout.DataAt;
  for (int f = 0; f < frames; ++f) {
    for (int c = 0; c < layout.Channels; ++c, at += layout.Bits / 8) {
      planar[static_cast<std::size_t>(c) * frames + f] = SampleAt(at, layout);
    }
  }
  auto wave = std::make_shared<PageWave>();
  wave->FileName = fileName;
  wave->Id = qb_audio_wave(planar.data(), frames, layout.Channels, layout.Rate);
  return wave;
}

void WebWaveMixer::PlayOnChannel(int channel, const WaveHandle& wave, int flags, int loops) {
  if (!Activated || channel < 0 || channel >= ChannelMixer::kChannels ||
      !(Channels & (1u << channel))) {
    throw SoundError("the sound channel " + std::to_string(channel) + " is not open");
  }
  if (!wave) throw SoundError("no wave to play");
  // Flag 1 clears the channel first, as the original component's did; the game queues (0).
  constexpr int kClearQueue = 1;
  const int times = 1 + std::clamp(loops, 0, 255);
  const auto* page = static_cast<const PageWave*>(wave.get());
  qb_audio_play(channel, page->Id, (flags & kClearQueue) != 0, times);
}

void WebWaveMixer::ReleaseWave(WaveHandle& wave) { wave.reset(); }

void WebWaveMixer::RestWhenSilent() { qb_audio_rest(); }

}  // namespace qb
