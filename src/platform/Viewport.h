#pragma once
#include <cstdint>
#include <optional>

namespace qb {

struct PicturePoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

// Where the picture sits in the window: enlarged by a whole number, centred, black around it.
// The window is measured twice: in the units its mouse events come in, and in the pixels of
// its drawing surface, which a desktop that scales windows makes larger.
struct Viewport {
  int Scale = 1;
  int OffsetX = 0;  // surface pixels from the surface's left edge to the picture's
  int OffsetY = 0;
  int PictureWidth = 0;
  int PictureHeight = 0;
  int WindowWidth = 0;
  int WindowHeight = 0;
  int SurfaceWidth = 0;
  int SurfaceHeight = 0;

  // The largest whole-number enlargement that fits the surface, never less than 1: a surface
  // smaller than the picture shows its centre, cut off at the edges.
  static Viewport Fit(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight,
                      int pictureWidth, int pictureHeight);

  // The picture pixel under a point given in window units; none on the black margin.
  std::optional<PicturePoint> ToPicture(int windowX, int windowY) const;

  int ShownWidth() const { return PictureWidth * Scale; }
  int ShownHeight() const { return PictureHeight * Scale; }
};

// Draws an RGB picture (three bytes a pixel, rows without padding) into a surface of 32-bit
// pixels laid out as 0xAARRGGBB, where the viewport puts it: each picture pixel becomes a
// Scale x Scale block, cut to the surface. The margin is left as it is. pitch counts pixels;
// opaque is or-ed into every pixel, for surfaces that keep an alpha byte.
void DrawScaled(const std::uint8_t* rgb, const Viewport& v, std::uint32_t* surface, int pitch,
                std::uint32_t opaque);

}  // namespace qb
