#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace qb {

struct PicturePoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// Where the picture sits in the window: enlarged by a whole number, centred, black around it;
// on a surface smaller than the picture, the whole picture made smaller to fit rather than cut.
// The window is measured twice: in the units its mouse events come in, and in the pixels of
// its drawing surface, which a desktop that scales windows makes larger.
struct Viewport {
  int Scale = 1;    // 1 when the picture is made smaller
  int OffsetX = 0;  // surface pixels from the surface's left edge to the picture's
  int OffsetY = 0;
  int PictureWidth = 0;
  int PictureHeight = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  int SurfaceWidth = 0;
  int SurfaceHeight = 0;
  // The size the picture is shown at, when it is made smaller: the largest that fits the
  // surface with the picture's proportions. 0 when it is shown at a whole scale.
  int ShrunkWidth = 0;
  int ShrunkHeight = 0;

  // The largest whole-number enlargement that fits the surface; a surface smaller than the
  // picture shows the whole picture made smaller, each surface pixel the picture pixel under
  // its top-left corner.
  static Viewport Fit(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight,
                      int pictureWidth, int pictureHeight);

  // The picture pixel under a point given in window units; none on the black margin.
  std::optional<PicturePoint> ToPicture(int windowX, int windowY) const;

  // The point in window units over the middle of a picture pixel, as near as the window's
  // units allow: where a pointer put on that pixel goes. ToPicture of it is the pixel again.
  PicturePoint ToWindow(PicturePoint picture) const;

  bool Shrunk() const { return ShrunkWidth != 0; }
  int ShownWidth() const { return Shrunk() ? ShrunkWidth : PictureWidth * Scale; }
  int ShownHeight() const { return Shrunk() ? ShrunkHeight : PictureHeight * Scale; }
};

// The size a window opens at the first time, for a picture of pictureWidth x pictureHeight on
// a desktop whose work area (the screen less its panels) is areaWidth x areaHeight: the
// picture at the largest whole scale whose window, frame and title included, still leaves
// room around it in the work area, and never smaller than the picture itself; only a work area
// too small for even that gets the largest window with the picture's proportions that fits,
// the picture made smaller in it. An unknown work area (0) gets the picture's own size.
struct WindowSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize FirstWindowSize(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// The frame a window manager draws round a window (its title bar included), in window units;
// all 0 where none does.
struct WindowFrame {
  int Top = 0;
  int Left = 0;
  int Bottom = 0;
  int Right = 0;
};
// A first window of `window` whose frame, once the window manager has drawn it, would stand
// out of the work area (on a screen hardly larger than the picture, or smaller): the largest
// whole scale of the picture that fits with its frame, else the picture made smaller to fit.
// None when it fits as it is, or when the work area is unknown or the frame fills it.
std::optional<WindowSize> FitWithFrame(WindowSize window, const WindowFrame& frame, int areaWidth,
                                       int areaHeight, int pictureWidth, int pictureHeight);
// Room a window manager's frame and title take around the client area, and what is left of
// the work area around the window besides: the window "fits comfortably" within this.
inline constexpr int kWindowFrameRoom = 64;

// The first surface pixel (across when `across`, else down) of the block that shows picture
// pixel `p`: Offset + p * Scale at a whole scale.
int ShownStart(const Viewport& v, int p, bool across);

// A rectangle of picture pixels, or of surface pixels.
struct PixelRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both; an empty one adds nothing.
PixelRect Bounds(const PixelRect& a, const PixelRect& b);

// Draws an RGB picture (three bytes a pixel, rows without padding) into a surface of 32-bit
// pixels laid out as 0xAARRGGBB, where the viewport puts it: each picture pixel becomes a
// Scale x Scale block, cut to the surface. The margin is left as it is. pitch counts pixels;
// opaque is or-ed into every pixel, for surfaces that keep an alpha byte. Only the blocks of
// the picture pixels inside the part are drawn.
void DrawScaled(const std::uint8_t* rgb, const Viewport& v, std::uint32_t* surface, int pitch,
                std::uint32_t opaque, const PixelRect& part);

// The surface pixels that a part of the picture covers, cut to the surface; empty (W or H 0)
// when none of it shows.
PixelRect ShownArea(const Viewport& v, const PixelRect& part);

// Brings the shown picture up to date with the next one (both RGB, width x height, rows
// without padding) and says what changed: bands of neighbouring changed rows, each as wide
// as the changes in its rows. Between frames of the game only a few rows change, so the
// window converts and sends only those. With change counts (one per row of the next picture),
// only rows counted after since are read; the others are known to be as shown.
std::vector<PixelRect> CopyChanges(std::uint8_t* shown, const std::uint8_t* next, int width,
                                   int height, const std::uint64_t* rowChanges = nullptr,
                                   std::uint64_t since = 0);

}  // namespace qb
