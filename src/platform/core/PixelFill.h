#pragma once
// Filling a row of three-byte pixels with one colour, the innermost loop of every shape, text
// and enlargement. Private to the platform layer.
#include <cstdint>
#include <cstring>

namespace qb {

inline void FillPixels(std::uint8_t* p, int count, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (count >= 4) {
    // Four pixels are twelve bytes: three words written at once, as many times as they fit.
    const std::uint8_t block[12] = {r, g, b, r, g, b, r, g, b, r, g, b};
    std::uint32_t words[3];
    std::memcpy(words, block, sizeof block);
    for (; count >= 4; count -= 4, p += 12) std::memcpy(p, words, sizeof words);
  }
  for (; count > 0; --count, p += 3) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
  }
}

}  // namespace qb
