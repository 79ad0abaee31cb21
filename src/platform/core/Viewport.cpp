#include "platform/Viewport.h"

#include <algorithm>
#include <cstdint>

namespace qb {

namespace {

// Division that rounds towards minus infinity, so that the pixel just left of the picture is
// -1 and not 0.
int FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

}  // namespace

Viewport Viewport::Fit(int windowWidth, int windowHeight, int surfaceWidth, int surfaceHeight,
                       int pictureWidth, int pictureHeight) {
  Viewport v;
  v.WindowWidth = std::max(windowWidth, 1);
  v.WindowHeight = std::max(windowHeight, 1);
  v.SurfaceWidth = std::max(surfaceWidth, 1);
  v.SurfaceHeight = std::max(surfaceHeight, 1);
  v.PictureWidth = std::max(pictureWidth, 1);
  v.PictureHeight = std::max(pictureHeight, 1);
  v.Scale = std::max(1, std::min(v.SurfaceWidth / v.PictureWidth,
                                 v.SurfaceHeight / v.PictureHeight));
  v.OffsetX = FloorDiv(v.SurfaceWidth - v.ShownWidth(), 2);
  v.OffsetY = FloorDiv(v.SurfaceHeight - v.ShownHeight(), 2);
  return v;
}

std::optional<PicturePoint> Viewport::ToPicture(int windowX, int windowY) const {
  // Window units to surface pixels first: on a scaled desktop one unit covers several pixels,
  // and the unit's top-left pixel stands for it.
  std::int64_t sx = FloorDiv(static_cast<std::int64_t>(windowX) * SurfaceWidth, WindowWidth);
  std::int64_t sy = FloorDiv(static_cast<std::int64_t>(windowY) * SurfaceHeight, WindowHeight);
  int px = FloorDiv(sx - OffsetX, Scale);
  int py = FloorDiv(sy - OffsetY, Scale);
  if (px < 0 || py < 0 || px >= PictureWidth || py >= PictureHeight) return std::nullopt;
  return PicturePoint{px, py};
}

}  // namespace qb
