#include "platform/Viewport.h"
#include "shell/PictureSize.h"
#include "testkit/AnswerRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace qb {
namespace {

using test::kBarMiddle;
using test::RowMiddle;
using test::RowTop;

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
  // clang-format off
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
        {32 + 3 * 100, 24 + 3 * RowTop(1), PicturePoint{100, RowTop(1)}},
        {32 + 3 * 100, 24 + 3 * RowTop(1) - 1, PicturePoint{100, RowTop(1) - 1}}}},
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
      // Smaller than the picture: the whole picture, made smaller to fit, never cut off.
      // 400 x 300 keeps the picture's proportions: every surface pixel is 1.28 picture pixels.
      {"screen smaller than the picture", 400, 300, 400, 300, 1, 0, 0,
       {{0, 0, PicturePoint{0, 0}}, {399, 299, PicturePoint{510, 382}},
        {200, 150, PicturePoint{256, 192}}, {400, 0, kOutside}}},
      // A 320 x 240 screen: a 0.625 of the picture, the whole of it.
      {"a 320 x 240 screen", 320, 240, 320, 240, 1, 0, 0,
       {{0, 0, PicturePoint{0, 0}}, {319, 239, PicturePoint{510, 382}},
        {160, 120, PicturePoint{256, 192}}, {0, 24, PicturePoint{0, RowTop(1)}},
        {0, 23, PicturePoint{0, RowTop(1) - 2}}}},
      // Narrower than the picture in proportion: the width decides, black above and below.
      {"a narrow small window", 256, 400, 256, 400, 1, 0, 104,
       {{0, 104, PicturePoint{0, 0}}, {0, 103, kOutside}, {255, 295, PicturePoint{510, 382}},
        {0, 296, kOutside}}},
      {"4K screen", 3840, 2160, 3840, 2160, 5, 640, 120,
       {{640, 120, PicturePoint{0, 0}}, {644, 124, PicturePoint{0, 0}},
        {645, 125, PicturePoint{1, 1}}, {639, 120, kOutside}, {3199, 2039, PicturePoint{511, 383}},
        {3200, 2039, kOutside}, {640 + 5 * 100, 120 + 5 * RowTop(1), PicturePoint{100, RowTop(1)}},
        {640 + 5 * 100, 120 + 5 * RowTop(1) - 1, PicturePoint{100, RowTop(1) - 1}}}},
      // The player drags a 2x window (1024 x 768) out to 1300 x 800: still 2x, centred anew.
      {"a window resized", 1300, 800, 1300, 800, 2, 138, 16,
       {{138, 16, PicturePoint{0, 0}}, {137, 16, kOutside}, {1161, 783, PicturePoint{511, 383}},
        {1162, 783, kOutside}, {138 + 2 * 10, 16 + 2 * RowTop(5), PicturePoint{10, RowTop(5)}}}},
  };
  // clang-format on

  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.Name);
    Viewport v =
        Viewport::Fit(l.WindowW, l.WindowH, l.SurfaceW, l.SurfaceH, kPictureWidth, kPictureHeight);
    EXPECT_EQ(v.Scale, l.Scale);
    EXPECT_EQ(v.OffsetX, l.OffsetX);
    EXPECT_EQ(v.OffsetY, l.OffsetY);
    for (const Probe& p : l.Probes) {
      EXPECT_EQ(v.ToPicture(p.X, p.Y), p.Pixel) << "at window point " << p.X << ", " << p.Y;
    }
    // A pointer put on a picture pixel (a key moving the bar) lands on that pixel again,
    // wherever the layout shows it.
    for (const PicturePoint at :
         {PicturePoint{0, 0}, PicturePoint{kBarMiddle, RowMiddle(1)},
          PicturePoint{kBarMiddle, RowMiddle(5)}, PicturePoint{256, 192}, PicturePoint{511, 383}}) {
      const PicturePoint w = v.ToWindow(at);
      if (w.X < 0 || w.Y < 0 || w.X >= l.WindowW || w.Y >= l.WindowH) continue;  // cut off
      const std::optional<PicturePoint> back = v.ToPicture(w.X, w.Y);
      ASSERT_TRUE(back) << "pixel " << at.X << ", " << at.Y;
      if (v.Shrunk()) {
        // Made smaller, some pixels are shown by no surface pixel: the pointer lands on the
        // one beside it.
        EXPECT_LE(std::abs(back->X - at.X), 1) << "pixel " << at.X << ", " << at.Y;
        EXPECT_LE(std::abs(back->Y - at.Y), 1) << "pixel " << at.X << ", " << at.Y;
      } else {
        EXPECT_EQ(back, at) << "pixel " << at.X << ", " << at.Y;
      }
    }
  }
}

// A minimised or half-made window can report a size of zero; the mapping must not divide by it
// and treats the window as one pixel showing the whole picture made smaller.
TEST(ViewportTest, ZeroSizedWindowDoesNotDivideByZero) {
  Viewport v = Viewport::Fit(0, 0, 0, 0, kPictureWidth, kPictureHeight);
  EXPECT_EQ(v.Scale, 1);
  EXPECT_EQ(v.ToPicture(0, 0), (PicturePoint{0, 0}));
  EXPECT_EQ(v.ToPicture(1, 0), std::nullopt);
}

// The window's first size: the largest whole scale that leaves room in the work area, never
// below 1x; only a screen too small for the picture itself gets it made smaller.
TEST(ViewportTest, FirstWindowSizeFitsTheWorkAreaComfortably) {
  struct Case {
    const char* name;
    int areaW, areaH;
    WindowSize size;
  };
  const Case cases[] = {
      {"1080p less a panel", 1920, 1050, {1024, 768}},
      {"1080p", 1920, 1080, {1024, 768}},
      {"1440p", 2560, 1400, {1536, 1152}},
      {"4K", 3840, 2120, {2560, 1920}},
      {"8K", 7680, 4280, {5120, 3840}},
      {"just room for 1x", 600, 460, {512, 384}},
      {"1x with no room around it", 520, 400, {512, 384}},
      {"a 320 x 240 screen", 320, 240, {320, 240}},
      {"a narrow small screen", 400, 800, {400, 300}},
      {"no work area known", 0, 0, {512, 384}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstWindowSize(c.areaW, c.areaH, kPictureWidth, kPictureHeight), c.size);
  }
}

// Once the window manager has framed the first window, a window whose frame would stand out of
// the work area is made smaller: the largest whole scale that fits with the frame, else the
// picture made smaller; a window that fits, or a frame that leaves no room, changes nothing.
TEST(ViewportTest, AFirstWindowIsMadeSmallerWhenItsFrameWouldStandOutOfTheWorkArea) {
  const WindowFrame titleBar{20, 1, 5, 1};
  struct Case {
    const char* name;
    WindowSize window;
    WindowFrame frame;
    int areaW, areaH;
    std::optional<WindowSize> fitted;
  };
  const Case cases[] = {
      {"1080p at 2x", {1024, 768}, titleBar, 1920, 1080, std::nullopt},
      {"a 320 x 240 screen", {320, 240}, titleBar, 320, 240, WindowSize{286, 215}},
      {"1x with no room for the title", {512, 384}, {30, 4, 4, 4}, 520, 400, WindowSize{488, 366}},
      {"2x, framed, fits at 1x", {1024, 768}, {30, 4, 4, 4}, 1030, 780, WindowSize{512, 384}},
      {"no frame", {320, 240}, {}, 320, 240, std::nullopt},
      {"a frame as large as the screen", {320, 240}, {240, 0, 0, 0}, 320, 240, std::nullopt},
      {"no work area known", {512, 384}, titleBar, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitWithFrame(c.window, c.frame, c.areaW, c.areaH, kPictureWidth, kPictureHeight),
              c.fitted);
  }
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// Every surface pixel shows the picture pixel the mapping names for it, and the margin keeps
// what it had: the block drawing and the click mapping agree in every layout.
TEST(ViewportTest, DrawnBlocksMatchTheMapping) {
  // A 3 x 2 picture whose pixels all differ.
  const std::uint8_t rgb[] = {0x10, 0x20, 0x30, 0x11, 0x21, 0x31, 0x12, 0x22, 0x32,
                              0x13, 0x23, 0x33, 0x14, 0x24, 0x34, 0x15, 0x25, 0x35};
  struct Case {
    int W, H, Scale;
    std::uint32_t Opaque;
  };
  const Case cases[] = {
      {3, 2, 1, 0}, {8, 6, 2, 0xFF000000}, {10, 7, 3, 0}, {13, 6, 3, 0}, {2, 1, 1, 0}};
  constexpr std::uint32_t kUntouched = 0x00ABCDEF;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + " x " + std::to_string(c.H));
    Viewport v = Viewport::Fit(c.W, c.H, c.W, c.H, 3, 2);
    ASSERT_EQ(v.Scale, c.Scale);
    const int pitch = c.W + 5;  // rows of a surface may be longer than its width
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(pitch) * c.H, kUntouched);
    DrawScaled(rgb, v, surface.data(), pitch, c.Opaque, PixelRect{0, 0, 3, 2});
    for (int y = 0; y < c.H; ++y) {
      for (int x = 0; x < pitch; ++x) {
        std::uint32_t expected = kUntouched;
        auto p = x < c.W ? v.ToPicture(x, y) : std::nullopt;
        if (p) {
          const std::uint8_t* q = rgb + (p->Y * 3 + p->X) * 3;
          expected = c.Opaque | (q[0] << 16) | (q[1] << 8) | q[2];
        }
        ASSERT_EQ(surface[static_cast<std::size_t>(y) * pitch + x], expected)
            << "at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// Drawing a part touches exactly the blocks of the picture pixels inside it, cut to the
// surface, and the area reported for it is where those blocks are.
TEST(ViewportTest, DrawnPartTouchesOnlyItsBlocks) {
  std::vector<std::uint8_t> rgb(6 * 4 * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i + 1);
  struct Case {
    const char* Name;
    int SurfaceW, SurfaceH;  // the picture is 6 x 4
    PixelRect Part;
  };
  const Case cases[] = {
      {"one pixel at scale 1", 6, 4, {2, 1, 1, 1}},
      {"a band at scale 3", 18, 12, {0, 1, 6, 2}},
      {"the last column, off centre", 21, 14, {5, 0, 1, 4}},
      {"a part sticking out of the picture", 12, 8, {4, 3, 9, 9}},
      {"cut by a smaller surface", 4, 3, {0, 0, 2, 2}},
      {"nothing", 12, 8, {3, 3, 0, 1}},
  };
  constexpr std::uint32_t kUntouched = 0x00ABCDEF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Viewport v = Viewport::Fit(c.SurfaceW, c.SurfaceH, c.SurfaceW, c.SurfaceH, 6, 4);
    std::vector<std::uint32_t> surface(static_cast<std::size_t>(c.SurfaceW) * c.SurfaceH,
                                       kUntouched);
    DrawScaled(rgb.data(), v, surface.data(), c.SurfaceW, 0, c.Part);
    const PixelRect area = ShownArea(v, c.Part);
    for (int y = 0; y < c.SurfaceH; ++y) {
      for (int x = 0; x < c.SurfaceW; ++x) {
        std::uint32_t expected = kUntouched;
        auto p = v.ToPicture(x, y);
        const bool inPart = p && p->X >= c.Part.X && p->X < c.Part.X + c.Part.W &&
                            p->Y >= c.Part.Y && p->Y < c.Part.Y + c.Part.H;
        if (inPart) {
          const std::uint8_t* q = rgb.data() + (p->Y * 6 + p->X) * 3;
          expected = (q[0] << 16) | (q[1] << 8) | q[2];
        }
        ASSERT_EQ(surface[static_cast<std::size_t>(y) * c.SurfaceW + x], expected)
            << "at " << x << ", " << y;
        const bool inArea =
            x >= area.X && x < area.X + area.W && y >= area.Y && y < area.Y + area.H;
        ASSERT_EQ(inArea, inPart) << "area at " << x << ", " << y;
      }
    }
  }
}

// The changes between two frames come back as bands of neighbouring rows, as wide as their
// changes, and afterwards the shown picture is the next one.
TEST(ViewportTest, ChangesAreFoundAsBands) {
  constexpr int kW = 8, kH = 6;
  struct Pixel {
    int X, Y;
  };
  struct Case {
    const char* Name;
    std::vector<Pixel> Changed;
    std::vector<PixelRect> Bands;
  };
  const Case cases[] = {
      {"no change", {}, {}},
      {"one pixel", {{3, 2}}, {{3, 2, 1, 1}}},
      {"the first and the last pixel", {{0, 0}, {7, 5}}, {{0, 0, 1, 1}, {7, 5, 1, 1}}},
      {"neighbouring rows join, as wide as both", {{1, 1}, {6, 2}, {4, 3}}, {{1, 1, 6, 3}}},
      {"a row between keeps bands apart", {{2, 1}, {2, 3}}, {{2, 1, 1, 1}, {2, 3, 1, 1}}},
      {"a whole row", {{0, 4}, {7, 4}}, {{0, 4, 8, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::uint8_t> shown(kW * kH * 3, 0x40), next = shown;
    // Only one byte of a pixel changes, the middle one: the band still takes the pixel in.
    for (const Pixel& p : c.Changed) next[(p.Y * kW + p.X) * 3 + 1] = 0x41;
    EXPECT_EQ(CopyChanges(shown.data(), next.data(), kW, kH), c.Bands);
    EXPECT_EQ(shown, next);
  }
}

}  // namespace
}  // namespace qb
