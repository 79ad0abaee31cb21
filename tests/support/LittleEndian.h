#pragma once
// Writing the fields of a hand-made file, as the formats the game reads store them: least
// significant byte first.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qb::test {

using Bytes = std::vector<std::uint8_t>;

inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
inline void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}

}  // namespace qb::test
