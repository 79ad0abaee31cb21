#pragma once
// The Windows BMP files the game reads, decoded by the game itself, so that the game and
// qb-replay read every picture the same way with no library of a desktop behind them. Private
// to the platform core; Bitmap::LoadFromFile is the way in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qb::bmp {

// Why a file is refused, in words for the player.
struct Refusal {
  std::string Why;
};

// The bytes a header needs to be read: the file header, the largest information header read
// and the colour masks after it.
constexpr std::size_t kHeadBytes = 14 + 56;

// The masks of the red, green, blue and alpha bits of a 16- or 32-bit pixel.
struct Masks {
  std::uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
};

// What a file's header says, checked against the size of the file: a header that cannot be
// believed is refused before anything is allocated for it.
struct Layout {
  int Width = 0;
  int Height = 0;
  bool TopDown = false;
  int Bits = 0;           // per pixel: 1, 4, 8, 16, 24 or 32
  bool PlainRgb = false;  // three bytes a pixel, uncompressed: the pictures the game ships
  Masks Colours;          // 16 and 32 bits a pixel
  std::int64_t PaletteStart = 0;
  std::int64_t PaletteEntries = 0;  // 1, 4 and 8 bits a pixel
  std::int64_t PaletteEntrySize = 4;
  std::int64_t DataStart = 0;
  std::int64_t Stride = 0;  // bytes a stored row, padded to four
  // Where the last byte the decoder reads ends.
  std::int64_t End() const;
};

// The header's layout, from the file's first bytes (up to kHeadBytes of them). Throws Refusal.
Layout ReadLayout(const std::uint8_t* head, std::size_t headBytes, std::int64_t fileSize);

// The picture as R, G, B bytes, rows top to bottom without padding, from the file's bytes
// (at least layout.End() of them). Throws Refusal.
std::vector<std::uint8_t> DecodeRgb(const Layout& layout, const std::uint8_t* file);

}  // namespace qb::bmp
