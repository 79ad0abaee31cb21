#include "e2e/Sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "e2e/Files.h"

namespace qb::e2e {

// Only exact zeros count as silence here, unlike in DiskAudio::Silent. A wave of nothing but zeros
// gives its full length, from Tail as well.
double Wave::LeadIn() const {
  auto it = std::find_if(Samples.begin(), Samples.end(), [](std::int16_t s) { return s != 0; });
  return static_cast<double>(it - Samples.begin()) / Rate;
}

double Wave::Tail() const {
  auto it = std::find_if(Samples.rbegin(), Samples.rend(), [](std::int16_t s) { return s != 0; });
  return static_cast<double>(it - Samples.rbegin()) / Rate;
}

// Without a RIFF/WAVE header the result is an empty Wave. The format chunk has to come before the
// data, because samples are taken only once 16 bits and a channel count are known.
Wave ReadWave(const fs::path& file) {
  const std::string b = Slurp(file);
  auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<std::uint8_t>(b[at]) |
                                 (static_cast<std::uint8_t>(b[at + 1]) << 8));
  };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  Wave w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
  int bits = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = u32(at + 4);
    const std::size_t body = at + 8;
    // A chunk that claims more than the file holds ends the walk; what was read before it is kept.
    if (body + size > b.size()) break;
    if (id == "fmt " && size >= 16) {
      w.Channels = static_cast<int>(u16(body + 2));
      w.Rate = static_cast<int>(u32(body + 4));
      bits = static_cast<int>(u16(body + 14));
    } else if (id == "data" && bits == 16 && w.Channels > 0) {
      const std::size_t frame = 2 * static_cast<std::size_t>(w.Channels);
      // Steps by whole frames and takes the first sample of each: in stereo, at bytes 0, 4, 8. An
      // incomplete last frame is dropped.
      for (std::size_t i = 0; i + frame <= size; i += frame)
        w.Samples.push_back(static_cast<std::int16_t>(u16(body + i)));
    }
    // Chunks start on even offsets, so one of 5 bytes is followed by a padding byte.
    at = body + size + (size & 1);
  }
  return w;
}

DiskAudio DiskAudio::Read(const fs::path& file) {
  const std::string b = Slurp(file);
  DiskAudio a;
  a.Left.reserve(b.size() / 4);
  for (std::size_t i = 0; i + 4 <= b.size(); i += 4) {
    std::int16_t s;
    std::memcpy(&s, b.data() + i, 2);
    a.Left.push_back(s);
  }
  return a;
}

long DiskAudio::FramesNow(const fs::path& file) {
  std::error_code e;
  const auto size = fs::file_size(file, e);
  // A file that does not exist yet counts as 0 frames.
  return e ? 0 : static_cast<long>(size / 4);
}

bool DiskAudio::Silent(long frame) const {
  // The resampler leaves a faint ripple beside a sound's edges; that is not a sound.
  return std::abs(Left[static_cast<std::size_t>(frame)]) <= 8;
}

std::optional<Burst> FindBurst(const DiskAudio& audio, long from, double withinSeconds,
                               double gapSeconds) {
  const long size = static_cast<long>(audio.Left.size());
  // The game closes its sound device once it has rested, and SDL's disk driver empties its
  // file when the next sound opens the device again: a file now shorter than `from` has begun
  // anew since then, with that sound at its start.
  if (from > size) from = 0;
  const long until = std::min(size, from + static_cast<long>(withinSeconds * DiskAudio::kRate));
  const long gap = static_cast<long>(gapSeconds * DiskAudio::kRate);
  Burst b;
  for (long i = std::max(from, 0L); i < until; ++i) {
    if (!audio.Silent(i)) {
      b.First = b.Last = i;
      break;
    }
  }
  if (b.First < 0) return std::nullopt;
  for (long i = b.First; i < size && i - b.Last <= gap; ++i)
    if (!audio.Silent(i)) b.Last = i;
  return b;
}

}  // namespace qb::e2e
