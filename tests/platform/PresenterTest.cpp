// The two ways the window's picture reaches the screen, on SDL's dummy video driver: the
// window surface and the renderer's streaming texture (SDL's software renderer there) must
// show the same enlarged picture, the changed parts only, and an overlay at the window's own
// resolution over it. Then the window itself: a redraw that fails is made good whole at the
// next frame, and a window that can show nothing gives up, says why and ends, having saved.
#include "platform/desktop/Presenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/core/LastWords.h"
#include "platform/core/WindowDialogs.h"
#include "platform/desktop/SdlOwners.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/SurfacePresenter.h"
#include "platform/desktop/TexturePresenter.h"
#include "support/TempDir.h"

namespace qb {
namespace {

constexpr int kPictureW = 16, kPictureH = 12;
// Twice the picture and a margin: 4 output pixels left and right, 3 above and below.
constexpr int kOutputW = 40, kOutputH = 30;

class PresenterTest : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

SdlWindowOwner OpenWindow(int w, int h) {
  SdlWindowOwner window(SDL_CreateWindow("test", 0, 0, w, h, 0));
  EXPECT_TRUE(window) << SDL_GetError();
  return window;
}

// 0xRRGGBB of every pixel of the window as shown, row by row.
std::vector<std::uint32_t> Shown(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  std::vector<std::uint32_t> out;
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    for (int x = 0; x < s->w; ++x) {
      std::uint32_t p = 0;
      std::memcpy(&p, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x, 4);
      Uint8 r, g, b;
      SDL_GetRGB(p, s->format, &r, &g, &b);
      out.push_back(std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b);
    }
  }
  return out;
}

// A picture whose every pixel differs from its neighbours, RGB.
std::vector<std::uint8_t> Pattern(int seed) {
  std::vector<std::uint8_t> rgb(kPictureW * kPictureH * 3);
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + seed);
  return rgb;
}

void Paint(std::vector<std::uint8_t>& rgb, const PixelRect& r, std::uint8_t value) {
  for (int y = r.Y; y < r.Y + r.H; ++y)
    for (int x = r.X; x < r.X + r.W; ++x)
      for (int c = 0; c < 3; ++c) rgb[(y * kPictureW + x) * 3 + c] = value;
}

// What the window should show, worked out pixel by pixel: black, the picture's pixel under
// each output pixel, the overlay's over both.
std::vector<std::uint32_t> Expected(const std::vector<std::uint8_t>& rgb, const Viewport& v,
                                    const Bitmap* overlay = nullptr, int atX = 0, int atY = 0) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < v.SurfaceHeight; ++y) {
    for (int x = 0; x < v.SurfaceWidth; ++x) {
      std::uint32_t c = 0;
      const int px = (x - v.OffsetX) / v.Scale, py = (y - v.OffsetY) / v.Scale;
      if (x >= v.OffsetX && y >= v.OffsetY && px < v.PictureWidth && py < v.PictureHeight) {
        const std::uint8_t* p = &rgb[(py * v.PictureWidth + px) * 3];
        c = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
      }
      if (overlay && x >= atX && y >= atY && x < atX + overlay->Width() &&
          y < atY + overlay->Height()) {
        const Colour o = overlay->Pixel(x - atX, y - atY);
        c = std::uint32_t{RedOf(o)} << 16 | std::uint32_t{GreenOf(o)} << 8 | BlueOf(o);
      }
      out.push_back(c);
    }
  }
  return out;
}

struct Path {
  std::string Name;
  std::function<std::unique_ptr<Presenter>(SDL_Window*)> Make;
};

std::vector<Path> Paths() {
  return {
      {"the window surface", [](SDL_Window* w) { return std::make_unique<SurfacePresenter>(w); }},
      {"the renderer's texture",
       [](SDL_Window* w) { return std::make_unique<TexturePresenter>(w); }},
  };
}

TEST_F(PresenterTest, BothPathsShowTheEnlargedPictureAndOnlyWhatTheyAreToldChanged) {
  for (const Path& path : Paths()) {
    SCOPED_TRACE(path.Name);
    SdlWindowOwner window = OpenWindow(kOutputW, kOutputH);
    std::unique_ptr<Presenter> presenter = path.Make(window.get());
    const std::optional<PresenterOutput> out = presenter->Output();
    ASSERT_TRUE(out) << presenter->Failure();
    ASSERT_EQ(out->Width, kOutputW);
    ASSERT_EQ(out->Height, kOutputH);
    const Viewport v =
        Viewport::Fit(kOutputW, kOutputH, out->Width, out->Height, kPictureW, kPictureH);
    ASSERT_EQ(v.Scale, 2);

    std::vector<std::uint8_t> picture = Pattern(1);
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, true)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(picture, v));

    // Two places change, the presenter hears of one: the other must stay as it was shown,
    // which proves that only the parts handed over are drawn.
    const PixelRect told{3, 5, 6, 2}, untold{10, 0, 2, 1};
    std::vector<std::uint8_t> meant = picture;
    Paint(picture, told, 0x40);
    Paint(meant, told, 0x40);
    Paint(picture, untold, 0xF0);
    ASSERT_TRUE(presenter->Show(picture.data(), v, {told}, false)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(meant, v));

    // A full redraw brings everything, the margin black again.
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, true)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(picture, v));
  }
}

TEST_F(PresenterTest, AnOverlayAtWindowResolutionComesGoesAndChangesOnBothPaths) {
  for (const Path& path : Paths()) {
    SCOPED_TRACE(path.Name);
    SdlWindowOwner window = OpenWindow(kOutputW, kOutputH);
    std::unique_ptr<Presenter> presenter = path.Make(window.get());
    const Viewport v = Viewport::Fit(kOutputW, kOutputH, kOutputW, kOutputH, kPictureW, kPictureH);
    const std::vector<std::uint8_t> picture = Pattern(3);
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, true)) << presenter->Failure();

    // Odd sizes and an odd place, half on the margin: nothing lines up with the enlarged
    // picture's blocks.
    Bitmap overlay(7, 5);
    for (int y = 0; y < overlay.Height(); ++y)
      for (int x = 0; x < overlay.Width(); ++x)
        overlay.SetPixel(x, y, MakeColour(200, static_cast<std::uint8_t>(10 * x), 30 * y));
    presenter->SetOverlay(&overlay, 1, 2);
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, false)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(picture, v, &overlay, 1, 2));

    overlay.SetPixel(6, 4, clWhite);
    presenter->OverlayChanged(PixelRect{6, 4, 1, 1});
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, false)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(picture, v, &overlay, 1, 2));

    // Moved: where it stood shows the margin and the picture again.
    presenter->SetOverlay(&overlay, 20, 9);
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, false)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(picture, v, &overlay, 20, 9));

    presenter->SetOverlay(nullptr, 0, 0);
    ASSERT_TRUE(presenter->Show(picture.data(), v, {}, false)) << presenter->Failure();
    EXPECT_EQ(Shown(window.get()), Expected(picture, v));
  }
}

// The window surface, failing its Show as many times as it is told to.
class FailingPresenter : public Presenter {
 public:
  static constexpr int kForEver = -1;
  FailingPresenter(SDL_Window* window, int failures) : real_(window), failures_(failures) {}
  void FailNext(int failures) { failures_ = failures; }
  std::optional<PresenterOutput> Output() override { return real_.Output(); }
  bool Show(const std::uint8_t* picture, const Viewport& v, const std::vector<PixelRect>& parts,
            bool full) override {
    fulls.push_back(full);
    if (failures_ != 0) {
      if (failures_ > 0) --failures_;
      SDL_SetError("no surface for now");
      return Fail("the test's surface");
    }
    return real_.Show(picture, v, parts, full);
  }
  std::vector<bool> fulls;  // of every Show asked for

 private:
  SurfacePresenter real_;
  int failures_;
};

// A window of the picture's size on a FailingPresenter that shows until it is told to fail.
struct WindowOnAFailingSurface {
  WindowOnAFailingSurface() {
    window.UsePresenter([this](SDL_Window* w) {
      sdl = w;
      auto failing = std::make_unique<FailingPresenter>(w, 0);
      presenter = failing.get();
      return failing;
    });
  }
  WindowOnAFailingSurface(const WindowOnAFailingSurface&) = delete;
  WindowOnAFailingSurface& operator=(const WindowOnAFailingSurface&) = delete;

  SdlWindow window{"test", kPictureW, kPictureH};
  SDL_Window* sdl = nullptr;
  FailingPresenter* presenter = nullptr;
};

// The window's picture as SdlWindow shows it, at the size the window opened at (a small
// picture opens enlarged, as the screen has room for).
std::vector<std::uint32_t> AsShown(const Bitmap& picture, SDL_Window* window) {
  const std::vector<std::uint8_t> rgb(picture.Data(),
                                      picture.Data() + picture.Stride() * picture.Height());
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  return Expected(rgb, Viewport::Fit(ww, wh, ww, wh, picture.Width(), picture.Height()));
}

TEST_F(PresenterTest, ARedrawThatFailedIsMadeGoodWholeAtTheNextFrame) {
  WindowOnAFailingSurface failing;
  auto& [window, sdl, presenter] = failing;
  bool gone = false;
  window.SetGone([&](const std::string&) { gone = true; });

  Bitmap picture(kPictureW, kPictureH);
  window.Present(picture);
  presenter->fulls.clear();
  // Frame 1 changes row 2 and fails to show; frame 2 changes only row 9 and shows.
  picture.SetPixel(4, 2, clWhite);
  presenter->FailNext(1);
  window.Present(picture);
  picture.SetPixel(7, 9, MakeColour(1, 2, 3));
  window.Present(picture);
  ASSERT_EQ(presenter->fulls.size(), 2u);
  EXPECT_TRUE(presenter->fulls[1]) << "the frame after a failed one is drawn whole";
  EXPECT_EQ(Shown(sdl), AsShown(picture, sdl)) << "row 2 as well as row 9";
  EXPECT_FALSE(gone);

  // After that, only what changes is drawn again.
  picture.SetPixel(0, 0, clWhite);
  window.Present(picture);
  ASSERT_EQ(presenter->fulls.size(), 3u);
  EXPECT_FALSE(presenter->fulls[2]);
  EXPECT_EQ(Shown(sdl), AsShown(picture, sdl));
}

TEST_F(PresenterTest, ARedrawOwedIsTriedAgainWhileTheGameWaitsForInput) {
  WindowOnAFailingSurface failing;
  auto& [window, sdl, presenter] = failing;
  Bitmap picture(kPictureW, kPictureH);
  window.Present(picture);
  picture.SetPixel(4, 2, clWhite);
  presenter->FailNext(1);
  window.Present(picture);
  presenter->fulls.clear();
  // No next frame: the game only waits (its frame timer off), and no input comes.
  InputEvent e;
  EXPECT_FALSE(window.WaitEvent(e, 3 * SdlWindow::kRetryMs));
  ASSERT_EQ(presenter->fulls.size(), 1u) << "tried once more, and once was enough";
  EXPECT_TRUE(presenter->fulls[0]);
  EXPECT_EQ(Shown(sdl), AsShown(picture, sdl));
}

TEST_F(PresenterTest, AWindowThatCanShowNothingSaysSoSavesAndEnds) {
  test::TempDir dir;
  const std::filesystem::path saved = dir.Path() / "saved";
  // The whole way out, in a child process: the window gives up, the game is told why on
  // standard error, saves as a close would, and ends with status 1.
  EXPECT_EXIT(
      {
        SdlWindow window("test", kPictureW, kPictureH);
        window.UsePresenter([](SDL_Window* w) {
          return std::make_unique<FailingPresenter>(w, FailingPresenter::kForEver);
        });
        WindowDialogs dialogs(&window);
        window.SetGone([&](const std::string& why) {
          EndWithoutWindow(why, dialogs, [&] {
            std::ofstream(saved) << "saved\n";
            return true;  // a good save does not make a blank window a success
          });
        });
        Bitmap picture(kPictureW, kPictureH);
        const std::uint64_t start = MonotonicMilliseconds();
        for (int frame = 0; MonotonicMilliseconds() - start < 3 * SdlWindow::kGiveUpMs; ++frame) {
          picture.SetPixel(frame % kPictureW, 0, MakeColour(frame, 0, 0));
          window.Present(picture);
          // Not before the failures have lasted long enough for a resize to have ended.
          if (MonotonicMilliseconds() - start < SdlWindow::kGiveUpMs / 2 &&
              std::filesystem::exists(saved)) {
            std::_Exit(3);
          }
          SDL_Delay(100);
        }
        std::_Exit(2);  // never gave up
      },
      testing::ExitedWithCode(1), "qb: cannot show the picture: no surface for now\n");
  EXPECT_TRUE(std::filesystem::exists(saved)) << "saved before the end";
}

// A display that went away is a close nobody could answer: the status says whether the save
// made on the way out worked.
TEST_F(PresenterTest, ALostDisplayEndsWithTheStatusOfTheSave) {
  for (const bool saves : {true, false}) {
    SCOPED_TRACE(saves ? "the save works" : "the save fails");
    EXPECT_EXIT(
        {
          SdlWindow window("test", kPictureW, kPictureH);
          WindowDialogs dialogs(&window);
          EndWithoutWindow(kDisplayLost, dialogs, [&] { return saves; });
        },
        testing::ExitedWithCode(saves ? 0 : 1), "qb: the connection to the display was lost");
  }
}

}  // namespace
}  // namespace qb
