#pragma once
#include <cstdint>

namespace qb {

// Colours are 0xBBGGRR, blue in the high byte, the form the game's drawing code has always
// written them in.
using Colour = std::uint32_t;

constexpr std::uint8_t RedOf(Colour c) { return static_cast<std::uint8_t>(c & 0xFF); }
constexpr std::uint8_t GreenOf(Colour c) { return static_cast<std::uint8_t>((c >> 8) & 0xFF); }
constexpr std::uint8_t BlueOf(Colour c) { return static_cast<std::uint8_t>((c >> 16) & 0xFF); }
constexpr Colour MakeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

constexpr Colour clBlack = 0x000000;
constexpr Colour clWhite = 0xFFFFFF;

}  // namespace qb
