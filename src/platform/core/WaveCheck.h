#pragma once
// A wave file read whole and checked before anything converts its samples: every chunk inside
// the file, plain samples, a sane format. Each platform's sound converts the samples its own
// way (SDL's converter on the desktop, the page's own for Web Audio).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qb {

struct WaveLayout {
  bool Float = false;  // 32-bit floating point samples, else integers
  int Channels = 0;
  int Rate = 0;            // frames a second
  int Bits = 0;            // of one sample
  std::size_t DataAt = 0;  // where the first data chunk's samples start in the file
  std::size_t DataBytes = 0;
};

// Throws SoundError naming the file when it is missing, malformed, not plain PCM, or far
// larger than a sound of the game.
std::vector<std::uint8_t> ReadCheckedWave(const std::string& fileName, WaveLayout& layout);

}  // namespace qb
