#include "platform/Viewport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qb {
namespace {

struct Probe {
  int X, Y;                           // window units
  std::optional<PicturePoint> Pixel;  // none: on the black margin
};

struct Layout {
  std::string Name;
  int WindowW, WindowH, SurfaceW, SurfaceH;
  int Scale, OffsetX, OffsetY;
  std::vector<Probe> Probes;
};

constexpr std::nullopt_t kOutside = std::nullopt;

TEST(ViewportTest, FitsAndMapsEveryLayout) {
  const std::vector<Layout> layouts = {
      {"plain window", 512, 384, 512, 384, 1, 0, 0,
       {{0, 0, PicturePoint{0, 0}},
        {511, 383, PicturePoint{511, 383}},
        {200, 38, PicturePoint{200, 38}},
        {512, 0, kOutside},
        {0, 384, kOutside},
        {-1, 0, kOutside},
        {0, -1, kOutside}}},
      // 1080 / 384 leaves 2 whole times; the margins are 448 and 156 pixels.
      {"full HD screen", 1920, 1080, 1920, 1080, 2, 448, 156,
       {{448, 156, PicturePoint{0, 0}},
        {449, 157, PicturePoint{0, 0}},
        {450, 158, PicturePoint{1, 1}},
        {447, 156, kOutside},
        {448, 155, kOutside},
        {1471, 923, PicturePoint{511, 383}},
        {1472, 923, kOutside},
        {1471, 924, kOutside},
        {0, 0, kOutside},
        {1919, 1079, kOutside}}},
      {"scale three fills the height", 1600, 1200, 1600, 1200, 3, 32, 24,
       {{32, 24, PicturePoint{0, 0}},
        {34, 26, PicturePoint{0, 0}},
        {35, 27, PicturePoint{1, 1}},
        {31, 24, kOutside},
        {1567, 1175, PicturePoint{511, 383}},
        {1568, 1175, kOutside},
        // y 38 of the picture is the first pixel of the first answer row.
        {32 + 3 * 100, 24 + 3 * 38, PicturePoint{100, 38}},
        {32 + 3 * 100, 24 + 3 * 38 - 1, PicturePoint{100, 37}}}},
      {"wide screen, height decides", 2560, 1440, 2560, 1440, 3, 512, 144,
       {{512, 144, PicturePoint{0, 0}}, {511, 144, kOutside}, {2047, 1295, PicturePoint{511, 383}}}},
      {"odd pixel left over", 1025, 769, 1025, 769, 2, 0, 0,
       {{1023, 767, PicturePoint{511, 383}}, {1024, 0, kOutside}, {0, 768, kOutside}}},
      // A desktop scaled twice: the window is 512 x 384 units on a surface of twice the pixels.
      {"scaled desktop window", 512, 384, 1024, 768, 2, 0, 0,
       {{0, 0, PicturePoint{0, 0}},
        {256, 192, PicturePoint{256, 192}},
        {511, 383, PicturePoint{511, 383}},
        {512, 383, kOutside}}},
      {"scaled desktop fullscreen", 1280, 720, 2560, 1440, 3, 512, 144,
       {{256, 72, PicturePoint{0, 0}}, {255, 72, kOutside}, {1023, 647, PicturePoint{511, 383}},
        {1024, 647, kOutside}}},
      // Smaller than the picture: shown at 1, centred, cut off on every side.
      {"screen smaller than the picture", 400, 300, 400, 300, 1, -56, -42,
       {{0, 0, PicturePoint{56, 42}}, {399, 299, PicturePoint{455, 341}}}},
  };

  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.Name);
    Viewport v = Viewport::Fit(l.WindowW, l.WindowH, l.SurfaceW, l.SurfaceH, 512, 384);
    EXPECT_EQ(v.Scale, l.Scale);
    EXPECT_EQ(v.OffsetX, l.OffsetX);
    EXPECT_EQ(v.OffsetY, l.OffsetY);
    for (const Probe& p : l.Probes) {
      EXPECT_EQ(v.ToPicture(p.X, p.Y), p.Pixel) << "at window point " << p.X << ", " << p.Y;
    }
  }
}

// A minimised or half-made window can report a size of zero; the mapping must not divide by it
// and treats the window as one pixel showing the picture's centre.
TEST(ViewportTest, ZeroSizedWindowDoesNotDivideByZero) {
  Viewport v = Viewport::Fit(0, 0, 0, 0, 512, 384);
  EXPECT_EQ(v.Scale, 1);
  EXPECT_EQ(v.ToPicture(0, 0), (PicturePoint{256, 192}));
}

}  // namespace
}  // namespace qb
