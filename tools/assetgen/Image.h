#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assetgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// Hex literal 0xRRGGBB, the way colours are written in the picture sources.
constexpr Rgb Hex(std::uint32_t rgb) {
  return Rgb{std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
}

// Mixes a and b; weight runs from 0 (all a) to 256 (all b).
Rgb Mix(Rgb a, Rgb b, int weight);

// One entry of a pixel map's legend: the character used in the rows and the colour it stands
// for. A character missing from the legend is transparent.
struct Ink {
  char symbol;
  Rgb colour;
};

// A pixel map written as text: one string per row, one character per pixel.
struct PixelMap {
  std::vector<Ink> legend;
  std::vector<std::string_view> rows;
};

class Image {
 public:
  Image(int width, int height, Rgb fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Drawing clips silently at the edges, so sprites may hang over them.
  void Set(int x, int y, Rgb colour);
  void FillRect(int x, int y, int w, int h, Rgb colour);

  // A vertical ramp through the stops from top to bottom of the band [top, bottom), with an
  // ordered 4 x 4 dither between neighbouring stops instead of smooth blending, the way old
  // sixteen-colour pictures faked their skies.
  void DitheredRamp(int top, int bottom, const std::vector<Rgb>& stops);

  // Draws the map with its top-left corner at (x, y), each map pixel as a scale x scale block.
  void Stamp(const PixelMap& map, int x, int y, int scale = 1);

  // Every pixel enlarged to a block of scale x scale.
  Image Enlarged(int scale) const;

  // A 24-bit uncompressed Windows bitmap: bottom-up rows padded to four bytes.
  std::string EncodeBmp() const;

  // A PNG with an alpha channel, in which the pixels of the colour `transparent` are fully
  // transparent and all others opaque. Its data is stored, not compressed: the bytes then
  // depend on nothing but the picture, whatever compression library a machine has.
  std::string EncodePng(Rgb transparent) const;

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

// The 4 x 4 ordered-dither threshold for a pixel, 0 to 15.
int Bayer(int x, int y);

// A small deterministic generator for star fields and speckles, so that every run of the
// generator draws the same picture.
class Speckle {
 public:
  explicit Speckle(std::uint32_t seed) : state_(seed ? seed : 1) {}
  std::uint32_t Next();
  int Below(int n) { return int(Next() % std::uint32_t(n)); }

 private:
  std::uint32_t state_;
};

}  // namespace assetgen
