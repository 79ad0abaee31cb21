// The game decodes its BMP files itself; until it did, SDL's reader decoded every variant but
// the plain three-byte one. Every variant the game reads must come out pixel for pixel as
// SDL's reader gave it, and a file SDL refused must still be refused: here each file is read
// both ways and compared.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Errors.h"
#include "support/LittleEndian.h"
#include "support/TempDir.h"

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// What SDL's reader made of a file, converted to R, G, B rows as the game used to convert it;
// empty when it refused the file.
struct Decoded {
  int Width = 0;
  int Height = 0;
  Bytes Rgb;
};

Decoded ThroughSdl(const Bytes& file) {
  Decoded out;
  SDL_Surface* loaded =
      SDL_LoadBMP_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  if (!loaded) return out;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) return out;
  out.Width = rgb->w;
  out.Height = rgb->h;
  for (int y = 0; y < rgb->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
    out.Rgb.insert(out.Rgb.end(), row, row + 3 * rgb->w);
  }
  SDL_FreeSurface(rgb);
  return out;
}

Decoded ThroughTheGame(const std::string& path) {
  Decoded out;
  Bitmap b;
  try {
    b.LoadFromFile(path);
  } catch (const PictureError&) {
    return out;
  }
  out.Width = b.Width();
  out.Height = b.Height();
  for (int y = 0; y < b.Height(); ++y)
    out.Rgb.insert(out.Rgb.end(), b.Row(y), b.Row(y) + b.Stride());
  return out;
}

struct Variant {
  std::string Name;
  std::uint32_t InfoSize = 40;  // 12 is the oldest header, with 16-bit sides
  std::int32_t Width = 7;
  std::int32_t Height = 5;  // negative: rows stored top to bottom
  int Bits = 24;
  std::uint32_t Compression = 0;  // 3: with colour masks
  std::uint32_t Masks[4] = {};    // red, green, blue, alpha (the last only in larger headers)
  std::uint32_t ColoursUsed = 0;
  unsigned Seed = 1;
};

// A file of the variant, its pixel bytes (and palette) drawn from a small generator so that
// every bit of every channel is exercised.
Bytes Make(const Variant& v) {
  const bool core = v.InfoSize == 12;
  const std::size_t masksAfter = (v.Compression == 3 && v.InfoSize == 40) ? 12 : 0;
  const std::size_t entries = v.Bits <= 8 ? (v.ColoursUsed ? v.ColoursUsed : 1u << v.Bits) : 0;
  const std::size_t paletteStart = 14 + v.InfoSize + masksAfter;
  const std::size_t dataStart = paletteStart + entries * (core ? 3 : 4);
  const std::int64_t rows = v.Height < 0 ? -std::int64_t{v.Height} : v.Height;
  const std::size_t stride = (static_cast<std::size_t>(v.Width) * v.Bits + 31) / 32 * 4;
  Bytes b(dataStart + stride * static_cast<std::size_t>(rows), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(dataStart));
  Put32(b, 14, v.InfoSize);
  if (core) {
    Put16(b, 18, static_cast<std::uint32_t>(v.Width));
    Put16(b, 20, static_cast<std::uint32_t>(v.Height));
    Put16(b, 22, 1);
    Put16(b, 24, static_cast<std::uint32_t>(v.Bits));
  } else {
    Put32(b, 18, static_cast<std::uint32_t>(v.Width));
    Put32(b, 22, static_cast<std::uint32_t>(v.Height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<std::uint32_t>(v.Bits));
    Put32(b, 30, v.Compression);
    Put32(b, 46, v.ColoursUsed);
    if (v.Compression == 3) {
      for (int i = 0; i < 3; ++i) Put32(b, 54 + 4 * i, v.Masks[i]);
      if (v.InfoSize >= 56) Put32(b, 66, v.Masks[3]);
    }
  }
  unsigned state = v.Seed * 2654435761u;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(state >> 16);
  };
  for (std::size_t i = paletteStart; i < dataStart; ++i) b[i] = next();
  for (std::size_t i = dataStart; i < b.size(); ++i) {
    b[i] = next();
    // Indexes past a short palette make SDL refuse the file; they are kept inside it.
    if (v.ColoursUsed && v.Bits == 8) b[i] %= v.ColoursUsed;
  }
  return b;
}

class PictureDecodeTest : public ::testing::Test {
 protected:
  void ExpectAsSdl(const std::string& name, const Bytes& file) {
    SCOPED_TRACE(name);
    const Decoded sdl = ThroughSdl(file);
    const Decoded game = ThroughTheGame(temp_.Write("p.bmp", file));
    EXPECT_EQ(game.Rgb.empty(), sdl.Rgb.empty())
        << (sdl.Rgb.empty() ? "SDL refused it" : SDL_GetError());
    EXPECT_EQ(game.Width, sdl.Width);
    EXPECT_EQ(game.Height, sdl.Height);
    EXPECT_TRUE(game.Rgb == sdl.Rgb) << "the pixels differ";
  }
  TempDir temp_;
};

TEST_F(PictureDecodeTest, EveryVariantAsSdlReadIt) {
  const std::vector<Variant> variants = {
      {"1 bit, odd width", 40, 17, 3, 1},
      {"1 bit, two colours used", 40, 9, 4, 1, 0, {}, 2},
      {"1 bit, top-down", 40, 33, -2, 1},
      {"4 bits, odd width", 40, 9, 5, 4},
      {"4 bits, top-down", 40, 3, -3, 4},
      {"8 bits", 40, 16, 8, 8},
      {"8 bits, 16 colours used", 40, 5, 5, 8, 0, {}, 16},
      {"8 bits, top-down", 40, 6, -4, 8},
      {"8 bits, the oldest header", 12, 6, 4, 8},
      {"4 bits, the oldest header", 12, 7, 3, 4},
      {"16 bits without masks", 40, 6, 6, 16},
      {"16 bits 5-6-5", 40, 6, 6, 16, 3, {0xF800, 0x07E0, 0x001F}},
      {"16 bits 5-6-5 blue first", 40, 5, 3, 16, 3, {0x001F, 0x07E0, 0xF800}},
      {"16 bits 5-5-5 masked", 40, 5, 3, 16, 3, {0x7C00, 0x03E0, 0x001F}},
      {"16 bits 1-5-5-5", 56, 5, 3, 16, 3, {0x7C00, 0x03E0, 0x001F, 0x8000}},
      {"16 bits 5-5-5-1", 56, 5, 3, 16, 3, {0xF800, 0x07C0, 0x003E, 0x0001}},
      {"16 bits 4-4-4-4", 56, 5, 3, 16, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}},
      {"16 bits 4-4-4-4 alpha last", 56, 5, 3, 16, 3, {0xF000, 0x0F00, 0x00F0, 0x000F}},
      {"16 bits 4-4-4 without alpha", 40, 5, 3, 16, 3, {0x0F00, 0x00F0, 0x000F}},
      {"16 bits, masks all zero", 40, 5, 3, 16, 3, {}},
      {"16 bits, odd masks", 40, 5, 3, 16, 3, {0x0003, 0x000C, 0x0030}},
      {"16 bits 5-6-5, top-down", 40, 3, -3, 16, 3, {0xF800, 0x07E0, 0x001F}},
      {"24 bits, the oldest header", 12, 4, 4, 24},
      {"24 bits, version 5 header", 124, 5, 2, 24},
      {"32 bits without masks", 40, 8, 4, 32},
      {"32 bits, masks", 40, 8, 4, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF}},
      {"32 bits, masks, top-down", 40, 3, -5, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF}},
      {"32 bits, red last", 40, 4, 2, 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}},
      {"32 bits, red first", 40, 4, 2, 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00}},
      {"32 bits, red first, alpha last",
       56,
       4,
       2,
       32,
       3,
       {0xFF000000, 0x00FF0000, 0x0000FF00, 0xFF}},
      {"32 bits, alpha first", 56, 4, 2, 32, 3, {0x00FF0000, 0x0000FF00, 0xFF, 0xFF000000}},
      {"32 bits, blue first, alpha last",
       108,
       4,
       2,
       32,
       3,
       {0x0000FF00, 0x00FF0000, 0xFF000000, 0xFF}},
      {"32 bits, 2-10-10-10", 124, 4, 2, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}},
      {"32 bits, masks all zero", 40, 4, 2, 32, 3, {}},
      {"32 bits, the masks of a broken writer",
       56,
       4,
       2,
       32,
       3,
       {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}},
      {"32 bits, odd masks", 40, 4, 2, 32, 3, {0xFF, 0xFF00, 0xFF0000 << 1}},
      {"32 bits, the header with no masks in it", 64, 4, 2, 32, 3, {0xFF, 0xFF00, 0xFF0000}},
  };
  for (const Variant& v : variants) {
    for (unsigned seed : {1u, 2u, 3u}) {
      Variant seeded = v;
      seeded.Seed = seed;
      ExpectAsSdl(v.Name + ", seed " + std::to_string(seed), Make(seeded));
    }
  }
}

// An index past a short palette: SDL refused the file, and so does the game.
TEST_F(PictureDecodeTest, AColourOutsideThePaletteIsRefusedAsSdlDid) {
  for (int bits : {1, 4, 8}) {
    Variant v{"short palette", 40, 8, 2, bits, 0, {}, 1};
    Bytes file = Make(v);
    const std::size_t dataStart = file[10];
    for (std::size_t i = dataStart; i < file.size(); ++i) file[i] = 0;
    ExpectAsSdl(std::to_string(bits) + " bits, all in the palette", file);
    file[dataStart] = 0xFF;
    ExpectAsSdl(std::to_string(bits) + " bits, one pixel outside it", file);
  }
}

// The seeds the fuzzer starts from, which include the game's own pictures. The game always
// refused a header that asks for more than the file holds before any reader saw it (SDL's
// would allocate the 30000 x 30000 pixels first): such a seed is refused, never given to SDL.
TEST_F(PictureDecodeTest, TheFuzzSeedsAsSdlReadThem) {
  const fs::path seeds = fs::path(QB_SOURCE_DIR) / "fuzz/corpus/picture";
  std::size_t compared = 0;
  for (const auto& entry : fs::directory_iterator(seeds)) {
    const std::string name = entry.path().filename().string();
    if (name == "huge-header") {
      EXPECT_TRUE(ThroughTheGame(entry.path().string()).Rgb.empty()) << name;
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ExpectAsSdl(name, file);
    ++compared;
  }
  EXPECT_GE(compared, 10u) << "the seeds are missing from " << seeds;
}

}  // namespace
}  // namespace qb::test
