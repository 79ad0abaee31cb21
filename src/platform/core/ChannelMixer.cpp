#include "platform/core/ChannelMixer.h"

#include <algorithm>
#include <cstring>

namespace qb {

void ChannelMixer::Queue(int channel, WaveHandle wave) {
  if (channel < 0 || channel >= kChannels || !wave) return;
  // Room for every voice to finish is made here, on the game's thread, so that the audio
  // thread never allocates when it retires one.
  finished_.reserve(finished_.size() + queued_ + 1);
  queues_[channel].push_back(Voice{std::move(wave), 0});
  ++queued_;
}

void ChannelMixer::Clear(int channel) {
  if (channel < 0 || channel >= kChannels) return;
  for (Voice& v : queues_[channel]) Retire(v);
  queues_[channel].clear();
}

void ChannelMixer::Retire(Voice& v) {
  finished_.push_back(std::move(v.Wave));
  --queued_;
}

void ChannelMixer::SetLevel(int percent) {
  level_ = std::clamp(percent, 0, static_cast<int>(WaveMixer::kFullLevel));
}

bool ChannelMixer::Silent() const {
  return std::all_of(queues_.begin(), queues_.end(),
                     [](const std::deque<Voice>& q) { return q.empty(); });
}

void ChannelMixer::Mix(std::uint8_t* out, int bytes) {
  // The sum is kept wider than a sample and clipped once, after all channels are in: clipping
  // after each channel would make the result depend on the order of the channels.
  constexpr int kChunk = 1024;  // samples
  std::int32_t sum[kChunk];
  const int total = std::max(bytes, 0) / 2;
  if (bytes % 2 != 0) out[bytes - 1] = 0;

  for (int done = 0; done < total;) {
    const int n = std::min(kChunk, total - done);
    std::fill(sum, sum + n, 0);
    for (std::deque<Voice>& queue : queues_) {
      int at = 0;
      while (at < n && !queue.empty()) {
        Voice& v = queue.front();
        const std::size_t playable = v.Wave->Samples.size() / kFrameBytes * kFrameBytes;
        const std::size_t left = v.Position < playable ? (playable - v.Position) / 2 : 0;
        const int take = static_cast<int>(std::min<std::size_t>(left, n - at));
        std::int16_t one;
        const std::uint8_t* src = v.Wave->Samples.data() + v.Position;
        for (int i = 0; i < take; ++i) {
          std::memcpy(&one, src + 2 * i, 2);
          sum[at + i] += one;
        }
        at += take;
        v.Position += static_cast<std::size_t>(take) * 2;
        if (v.Position >= playable) {
          // The next wave of this channel starts on the very next sample.
          Retire(v);
          queue.pop_front();
        }
      }
    }
    if (level_ != WaveMixer::kFullLevel) {
      for (int i = 0; i < n; ++i) sum[i] = sum[i] * level_ / WaveMixer::kFullLevel;
    }
    for (int i = 0; i < n; ++i) {
      const auto clipped = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
      std::memcpy(out + 2 * static_cast<std::size_t>(done + i), &clipped, 2);
    }
    done += n;
  }
}

void ChannelMixer::TakeFinished(std::vector<WaveHandle>& into) {
  for (WaveHandle& w : finished_) into.push_back(std::move(w));
  finished_.clear();
}

}  // namespace qb
