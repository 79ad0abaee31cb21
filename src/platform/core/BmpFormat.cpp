#include "platform/core/BmpFormat.h"

#include <algorithm>
#include <array>
#include <bit>

#include "platform/core/LittleEndian.h"

namespace qb::bmp {

namespace {

// No picture of this game is larger than its window; the limit only keeps a damaged or
// hostile header from asking for gigabytes.
constexpr std::int64_t kMaxSide = 8192;

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // the oldest header: 16-bit sides, 3-byte palette
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kAlphaMaskHeaderBytes = 56;  // the first header that holds an alpha mask
constexpr std::uint32_t kOs2HeaderBytes = 64;        // holds no masks where the others do

constexpr std::uint32_t kRgb = 0;        // uncompressed
constexpr std::uint32_t kBitFields = 3;  // uncompressed with colour masks

// The arrangements of a 16- or 32-bit pixel's colours the game has always read; any other is
// refused. A file without masks stands for the default of its size.
struct PixelFormat {
  int Bits;
  Masks Colours;
};
constexpr Masks k565 = {0xF800, 0x07E0, 0x001F, 0};  // 16 bits, masks given but all zero
constexpr Masks k555 = {0x7C00, 0x03E0, 0x001F, 0};  // 16 bits, no masks in the file
constexpr Masks kXrgb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};  // 32 bits, masks all zero
constexpr Masks kArgb = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};  // 32, no masks
constexpr std::array<PixelFormat, 21> kPixelFormats = {{
    {16, k565},
    {16, {0x001F, 0x07E0, 0xF800, 0}},
    {16, k555},
    {16, {0x001F, 0x03E0, 0x7C00, 0}},
    {16, {0x7C00, 0x03E0, 0x001F, 0x8000}},
    {16, {0xF800, 0x07C0, 0x003E, 0x0001}},
    {16, {0x001F, 0x03E0, 0x7C00, 0x8000}},
    {16, {0x003E, 0x07C0, 0xF800, 0x0001}},
    {16, {0x0F00, 0x00F0, 0x000F, 0xF000}},
    {16, {0xF000, 0x0F00, 0x00F0, 0x000F}},
    {16, {0x000F, 0x00F0, 0x0F00, 0xF000}},
    {16, {0x00F0, 0x0F00, 0xF000, 0x000F}},
    {32, kXrgb},
    {32, kArgb},
    {32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0}},
    {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0}},
    {32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}},
    {32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}},
    {32, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF}},
    {32, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
}};

constexpr bool SameMasks(const Masks& a, const Masks& b) {
  return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

// The masks a file's pixels are read with, or a refusal.
Masks ChooseMasks(int bits, std::uint32_t compression, const Masks& given) {
  if (compression == kRgb) return bits == 16 ? k555 : kArgb;
  if (SameMasks(given, Masks{})) return bits == 16 ? k565 : kXrgb;
  for (const PixelFormat& known : kPixelFormats) {
    if (known.Bits == bits && SameMasks(known.Colours, given)) return given;
  }
  throw Refusal{"its colour masks are not supported"};
}

[[noreturn]] void CutOff() { throw Refusal{"the file is cut off"}; }

}  // namespace

std::int64_t Layout::End() const {
  return std::max(DataStart + Stride * Height, PaletteStart + PaletteEntries * PaletteEntrySize);
}

Layout ReadLayout(const std::uint8_t* h, std::size_t got, std::int64_t fileSize) {
  if (got < kFileHeaderBytes + kCoreHeaderBytes || h[0] != 'B' || h[1] != 'M') {
    throw Refusal{"not a BMP file"};
  }
  const std::uint32_t dataOffset = ReadU32(h + 10);
  const std::uint32_t infoSize = ReadU32(h + 14);
  std::int64_t width = 0, height = 0;
  std::uint32_t bits = 0, compression = kRgb, coloursUsed = 0;
  Masks given;
  std::int64_t paletteEntrySize = 4;
  if (infoSize == kCoreHeaderBytes) {
    width = ReadU16(h + 18);
    height = static_cast<std::int16_t>(ReadU16(h + 20));
    bits = ReadU16(h + 24);
    paletteEntrySize = 3;
  } else if (infoSize >= kInfoHeaderBytes && got >= kFileHeaderBytes + kInfoHeaderBytes) {
    width = ReadS32(h + 18);
    height = ReadS32(h + 22);
    bits = ReadU16(h + 28);
    compression = ReadU32(h + 30);
    coloursUsed = ReadU32(h + 46);
    if (compression == kBitFields && infoSize != kOs2HeaderBytes) {
      // Just past the information header, or inside a larger one at the same place.
      constexpr std::size_t kMasksAt = kFileHeaderBytes + kInfoHeaderBytes;
      const bool withAlpha = infoSize >= kAlphaMaskHeaderBytes;
      if (got < kMasksAt + (withAlpha ? 16 : 12)) CutOff();
      given = {ReadU32(h + kMasksAt), ReadU32(h + kMasksAt + 4), ReadU32(h + kMasksAt + 8),
               withAlpha ? ReadU32(h + kMasksAt + 12) : 0};
    }
  } else {
    throw Refusal{"the BMP header is cut off or of an unknown kind"};
  }

  // Negative heights mark rows stored top to bottom.
  const bool topDown = height < 0;
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    throw Refusal{"the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                  " is out of range"};
  }
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    throw Refusal{std::to_string(bits) + " bits per pixel are not supported"};
  }
  if (compression != kRgb && !(compression == kBitFields && (bits == 16 || bits == 32))) {
    throw Refusal{"compressed BMP files are not supported"};
  }

  Layout layout;
  if (bits == 16 || bits == 32)
    layout.Colours = ChooseMasks(static_cast<int>(bits), compression, given);
  if (bits <= 8) {
    layout.PaletteEntries = coloursUsed != 0 ? coloursUsed : (std::int64_t{1} << bits);
    if (layout.PaletteEntries > (std::int64_t{1} << bits)) {
      throw Refusal{"its palette is too large"};
    }
  }
  layout.PaletteStart = static_cast<std::int64_t>(kFileHeaderBytes) + infoSize;
  layout.PaletteEntrySize = paletteEntrySize;
  const std::int64_t masks = (compression == kBitFields && infoSize == kInfoHeaderBytes) ? 12 : 0;
  layout.DataStart = dataOffset != 0
                         ? std::int64_t{dataOffset}
                         : layout.PaletteStart + masks + layout.PaletteEntries * paletteEntrySize;
  layout.Stride = (width * bits + 31) / 32 * 4;
  layout.Width = static_cast<int>(width);
  layout.Height = static_cast<int>(height);
  layout.TopDown = topDown;
  layout.Bits = static_cast<int>(bits);
  layout.PlainRgb = bits == 24;
  if (layout.End() > fileSize) CutOff();
  return layout;
}

namespace {

// One channel of a pixel as eight bits: a narrower one scaled so that its largest value is
// white, rounded down (as the pictures have always been read); a wider one loses its lowest bits.
struct Channel {
  std::uint32_t Mask;
  int Shift;
  int Width;
  explicit Channel(std::uint32_t mask)
      : Mask(mask), Shift(std::countr_zero(mask)), Width(std::popcount(mask)) {}
  std::uint8_t Of(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & Mask) >> Shift;
    if (Width >= 8) return static_cast<std::uint8_t>(v >> (Width - 8));
    return static_cast<std::uint8_t>(v * 255 / ((1u << Width) - 1));
  }
};

void DecodePalette(const Layout& l, const std::uint8_t* file, std::vector<std::uint8_t>& rgb) {
  std::vector<std::array<std::uint8_t, 3>> palette(static_cast<std::size_t>(l.PaletteEntries));
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint8_t* e =
        file + l.PaletteStart + static_cast<std::int64_t>(i) * l.PaletteEntrySize;
    palette[i] = {e[2], e[1], e[0]};  // stored blue, green, red
  }
  const int perByte = 8 / l.Bits;
  const unsigned mask = (1u << l.Bits) - 1;
  for (int y = 0; y < l.Height; ++y) {
    const int stored = l.TopDown ? y : l.Height - 1 - y;
    const std::uint8_t* s = file + l.DataStart + stored * l.Stride;
    std::uint8_t* to = rgb.data() + static_cast<std::size_t>(y) * l.Width * 3;
    for (int x = 0; x < l.Width; ++x) {
      const int shift = 8 - l.Bits * (1 + x % perByte);
      const unsigned index = (s[x / perByte] >> shift) & mask;
      if (index >= palette.size()) throw Refusal{"a pixel's colour is not in its palette"};
      std::copy(palette[index].begin(), palette[index].end(), to + 3 * x);
    }
  }
}

void DecodeMasked(const Layout& l, const std::uint8_t* file, std::vector<std::uint8_t>& rgb) {
  const Channel red(l.Colours.Red), green(l.Colours.Green), blue(l.Colours.Blue);
  const int bytes = l.Bits / 8;
  for (int y = 0; y < l.Height; ++y) {
    const int stored = l.TopDown ? y : l.Height - 1 - y;
    const std::uint8_t* s = file + l.DataStart + stored * l.Stride;
    std::uint8_t* to = rgb.data() + static_cast<std::size_t>(y) * l.Width * 3;
    for (int x = 0; x < l.Width; ++x) {
      const std::uint32_t pixel = bytes == 2 ? ReadU16(s + 2 * x) : ReadU32(s + 4 * x);
      to[3 * x] = red.Of(pixel);
      to[3 * x + 1] = green.Of(pixel);
      to[3 * x + 2] = blue.Of(pixel);
    }
  }
}

}  // namespace

std::vector<std::uint8_t> DecodeRgb(const Layout& l, const std::uint8_t* file) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(l.Width) * l.Height * 3);
  if (l.Bits <= 8) {
    DecodePalette(l, file, rgb);
  } else if (l.Bits == 24) {
    for (int y = 0; y < l.Height; ++y) {
      const int stored = l.TopDown ? y : l.Height - 1 - y;
      const std::uint8_t* s = file + l.DataStart + stored * l.Stride;
      std::uint8_t* to = rgb.data() + static_cast<std::size_t>(y) * l.Width * 3;
      for (int x = 0; x < l.Width; ++x) {
        to[3 * x] = s[3 * x + 2];
        to[3 * x + 1] = s[3 * x + 1];
        to[3 * x + 2] = s[3 * x];
      }
    }
  } else {
    DecodeMasked(l, file, rgb);
  }
  return rgb;
}

}  // namespace qb::bmp
