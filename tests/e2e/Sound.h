#pragma once
// What the game played, read back: wave files, and the disk audio driver's output.
#include <cstdint>
#include <optional>
#include <vector>

#include "e2e/Basics.h"

namespace qb::e2e {

// A 16-bit PCM wave file: its rate, its samples (channel 0), its length in seconds.
struct Wave {
  int Rate = 0;
  int Channels = 0;
  std::vector<std::int16_t> Samples;  // first channel only
  double Seconds() const { return Rate ? static_cast<double>(Samples.size()) / Rate : 0; }
  // Seconds from the start to the first sample that is not silence, and from the last one
  // to the end.
  double LeadIn() const;
  double Tail() const;
};
Wave ReadWave(const fs::path& file);

// The disk audio driver's output: what the game's mixer asked the device for, 16-bit
// stereo at 44100 frames a second, written in real time from the moment the device opened.
struct DiskAudio {
  static constexpr int kRate = 44100;
  std::vector<std::int16_t> Left;  // one sample per frame; the mixer writes both sides alike
  static DiskAudio Read(const fs::path& file);
  // Frames written so far, from the file's size.
  static long FramesNow(const fs::path& file);
  bool Silent(long frame) const;
};

// One run of sound: from its first non-silent frame on, until silence lasts `gapSeconds`.
struct Burst {
  long First = -1;
  long Last = -1;  // the last non-silent frame
  double Seconds() const { return static_cast<double>(Last - First + 1) / DiskAudio::kRate; }
};
// The first burst that begins at or after `from`, within `withinSeconds`.
std::optional<Burst> FindBurst(const DiskAudio& audio, long from, double withinSeconds,
                               double gapSeconds);

}  // namespace qb::e2e
