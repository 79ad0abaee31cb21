#include "platform/Viewport.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/core/CacheCheck.h"

namespace qb {

PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
  if (b.W <= 0 || b.H <= 0) return a;
  if (a.W <= 0 || a.H <= 0) return b;
  const int x0 = std::min(a.X, b.X), x1 = std::max(a.X + a.W, b.X + b.W);
  const int y0 = std::min(a.Y, b.Y), y1 = std::max(a.Y + a.H, b.Y + b.H);
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

// Division that rounds towards minus infinity, so that the pixel just left of the picture is
// -1 and not 0.
int FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return static_cast<int>(q);
}

// Division that rounds towards plus infinity.
int CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

}  // namespace

// The first surface pixel (across when `across`, else down) that shows picture pixel `p`, or
// that would show it: a picture pixel made smaller away may be shown by none, and then this
// is where the next one starts.
int ShownStart(const Viewport& v, int p, bool across) {
  if (across) {
    return v.OffsetX + CeilDiv(std::int64_t{p} * v.ShownWidth(), v.PictureWidth);
  }
  return v.OffsetY + CeilDiv(std::int64_t{p} * v.ShownHeight(), v.PictureHeight);
}

namespace {

// Four bytes R, G, B, next as read from memory, to 0x..RRGGBB.
std::uint32_t LittleEndianRgb(std::uint32_t bytes) {
  if constexpr (std::endian::native == std::endian::little) {
    return __builtin_bswap32(bytes) >> 8;
  } else {
    return bytes >> 8;
  }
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
  v.Scale =
      std::max(1, std::min(v.SurfaceWidth / v.PictureWidth, v.SurfaceHeight / v.PictureHeight));
  if (v.SurfaceWidth < v.PictureWidth || v.SurfaceHeight < v.PictureHeight) {
    // The side that is shorter in proportion sets the size; the other follows, rounded down.
    const std::int64_t byWidth = std::int64_t{v.SurfaceWidth} * v.PictureHeight;
    const std::int64_t byHeight = std::int64_t{v.SurfaceHeight} * v.PictureWidth;
    if (byWidth <= byHeight) {
      v.ShrunkWidth = v.SurfaceWidth;
      v.ShrunkHeight = std::max(1, static_cast<int>(byWidth / v.PictureWidth));
    } else {
      v.ShrunkHeight = v.SurfaceHeight;
      v.ShrunkWidth = std::max(1, static_cast<int>(byHeight / v.PictureHeight));
    }
  }
  v.OffsetX = FloorDiv(v.SurfaceWidth - v.ShownWidth(), 2);
  v.OffsetY = FloorDiv(v.SurfaceHeight - v.ShownHeight(), 2);
  return v;
}

WindowSize FirstWindowSize(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  if (areaWidth <= 0 || areaHeight <= 0) return {pictureWidth, pictureHeight};
  const int roomW = areaWidth - kWindowFrameRoom, roomH = areaHeight - kWindowFrameRoom;
  int scale = 1;
  while (pictureWidth * (scale + 1) <= roomW && pictureHeight * (scale + 1) <= roomH) ++scale;
  if (pictureWidth <= roomW && pictureHeight <= roomH) {
    return {pictureWidth * scale, pictureHeight * scale};
  }
  if (pictureWidth <= areaWidth && pictureHeight <= areaHeight) {
    return {pictureWidth, pictureHeight};  // tight, but whole
  }
  const Viewport shrunk =
      Viewport::Fit(areaWidth, areaHeight, areaWidth, areaHeight, pictureWidth, pictureHeight);
  return {shrunk.ShownWidth(), shrunk.ShownHeight()};
}

std::optional<WindowSize> FitWithFrame(WindowSize window, const WindowFrame& frame, int areaWidth,
                                       int areaHeight, int pictureWidth, int pictureHeight) {
  const int roomW = areaWidth - frame.Left - frame.Right;
  const int roomH = areaHeight - frame.Top - frame.Bottom;
  if (areaWidth <= 0 || areaHeight <= 0 || roomW <= 0 || roomH <= 0) return std::nullopt;
  if (window.Width <= roomW && window.Height <= roomH) return std::nullopt;
  const int scale = std::min(roomW / pictureWidth, roomH / pictureHeight);
  if (scale >= 1) return WindowSize{pictureWidth * scale, pictureHeight * scale};
  const Viewport shrunk = Viewport::Fit(roomW, roomH, roomW, roomH, pictureWidth, pictureHeight);
  return WindowSize{shrunk.ShownWidth(), shrunk.ShownHeight()};
}

std::optional<PicturePoint> Viewport::ToPicture(int windowX, int windowY) const {
  // Window units to surface pixels first: on a scaled desktop one unit covers several pixels,
  // and the unit's top-left pixel stands for it.
  std::int64_t sx = FloorDiv(static_cast<std::int64_t>(windowX) * SurfaceWidth, WindowWidth);
  std::int64_t sy = FloorDiv(static_cast<std::int64_t>(windowY) * SurfaceHeight, WindowHeight);
  int px = FloorDiv((sx - OffsetX) * PictureWidth, ShownWidth());
  int py = FloorDiv((sy - OffsetY) * PictureHeight, ShownHeight());
  if (px < 0 || py < 0 || px >= PictureWidth || py >= PictureHeight) return std::nullopt;
  return PicturePoint{px, py};
}

PicturePoint Viewport::ToWindow(PicturePoint picture) const {
  // The middle of the pixel's block on the surface, then the window unit whose top-left pixel
  // is nearest it from above; on a scaled desktop a unit can start just before the block.
  auto toUnits = [](int first, int next, std::int64_t units, std::int64_t pixels) {
    const std::int64_t middle = first + std::max(next - first, 0) / 2;
    int unit = FloorDiv(middle * units, pixels);
    if (FloorDiv(static_cast<std::int64_t>(unit) * pixels, units) < first) ++unit;
    return unit;
  };
  return {toUnits(ShownStart(*this, picture.X, true), ShownStart(*this, picture.X + 1, true),
                  WindowWidth, SurfaceWidth),
          toUnits(ShownStart(*this, picture.Y, false), ShownStart(*this, picture.Y + 1, false),
                  WindowHeight, SurfaceHeight)};
}

PixelRect ShownArea(const Viewport& v, const PixelRect& part) {
  const int px0 = std::max(part.X, 0), px1 = std::min(part.X + part.W, v.PictureWidth);
  const int py0 = std::max(part.Y, 0), py1 = std::min(part.Y + part.H, v.PictureHeight);
  if (px0 >= px1 || py0 >= py1) return PixelRect{};
  const int x0 = std::max(0, ShownStart(v, px0, true)),
            x1 = std::min(v.SurfaceWidth, ShownStart(v, px1, true));
  const int y0 = std::max(0, ShownStart(v, py0, false)),
            y1 = std::min(v.SurfaceHeight, ShownStart(v, py1, false));
  if (x0 >= x1 || y0 >= y1) return PixelRect{};
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

namespace {

// A picture made smaller: each surface pixel of `area` is the picture pixel under it. Only a
// screen smaller than the picture comes here, so the plain way is quick enough.
void DrawShrunk(const std::uint8_t* rgb, const Viewport& v, std::uint32_t* surface, int pitch,
                std::uint32_t opaque, const PixelRect& area) {
  for (int y = area.Y; y < area.Y + area.H; ++y) {
    const int py = FloorDiv(std::int64_t{y - v.OffsetY} * v.PictureHeight, v.ShownHeight());
    const std::uint8_t* src = rgb + static_cast<std::size_t>(py) * v.PictureWidth * 3;
    std::uint32_t* row = surface + static_cast<std::size_t>(y) * pitch;
    for (int x = area.X; x < area.X + area.W; ++x) {
      const int px = FloorDiv(std::int64_t{x - v.OffsetX} * v.PictureWidth, v.ShownWidth());
      const std::uint8_t* p = src + static_cast<std::size_t>(px) * 3;
      row[x] = opaque | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
  }
}

}  // namespace

// The window's own pixel format is filled directly: SDL's general converter for three-byte
// pixels costs more than everything else in a frame together.
void DrawScaled(const std::uint8_t* rgb, const Viewport& v, std::uint32_t* surface, int pitch,
                std::uint32_t opaque, const PixelRect& part) {
  const int s = v.Scale;
  const PixelRect area = ShownArea(v, part);
  if (area.W == 0 || area.H == 0) return;
  if (v.Shrunk()) {
    DrawShrunk(rgb, v, surface, pitch, opaque, area);
    return;
  }
  const int x0 = area.X, x1 = area.X + area.W;
  const int y0 = area.Y, y1 = area.Y + area.H;
  const int firstColumn = (x0 - v.OffsetX) / s;
  for (int y = y0; y < y1;) {
    const int sy = (y - v.OffsetY) / s;
    const std::uint8_t* src =
        rgb + (static_cast<std::size_t>(sy) * v.PictureWidth + firstColumn) * 3;
    std::uint32_t* row = surface + static_cast<std::size_t>(y) * pitch;
    auto pixel = [&](int column) {
      const std::uint8_t* p = src + static_cast<std::size_t>(column - firstColumn) * 3;
      return opaque | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    };
    int x = x0, column = firstColumn;
    if (s == 1) {
      // Four bytes are read at once, the fourth belonging to the next pixel; the picture's last
      // column has no next pixel and is read byte by byte.
      const int quick = std::min(x1, x0 + v.PictureWidth - 1 - firstColumn);
      const std::uint8_t* p = src;
      for (; x < quick; ++x, p += 3) {
        std::uint32_t bytes;
        std::memcpy(&bytes, p, 4);
        row[x] = opaque | (LittleEndianRgb(bytes) & 0xFFFFFF);
      }
      for (column += x - x0; x < x1; ++x, ++column) row[x] = pixel(column);
    } else {
      // A block cut by the left edge, whole blocks, a block cut by the right edge.
      const int firstEnd = std::min(x1, v.OffsetX + (column + 1) * s);
      for (const std::uint32_t c = pixel(column++); x < firstEnd;) row[x++] = c;
      for (int whole = (x1 - x) / s; whole > 0; --whole) {
        const std::uint32_t c = pixel(column++);
        for (int k = 0; k < s; ++k) row[x++] = c;
      }
      for (const std::uint32_t c = x < x1 ? pixel(column) : 0; x < x1;) row[x++] = c;
    }
    // The other rows of this picture row are the same: copied whole.
    const int last = std::min(y1, v.OffsetY + (sy + 1) * s);
    for (int copy = y + 1; copy < last; ++copy) {
      std::memcpy(surface + static_cast<std::size_t>(copy) * pitch + x0, row + x0,
                  static_cast<std::size_t>(x1 - x0) * 4);
    }
    y = last;
  }
}

std::vector<PixelRect> CopyChanges(std::uint8_t* shown, const std::uint8_t* next, int width,
                                   int height, const std::uint64_t* rowChanges,
                                   std::uint64_t since) {
  std::vector<PixelRect> bands;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  bool open = false;  // the last band takes in the row above
  for (int y = 0; y < height; ++y) {
    std::uint8_t* a = shown + y * rowBytes;
    const std::uint8_t* b = next + y * rowBytes;
    const bool unchanged = rowChanges && rowChanges[y] <= since;
    if constexpr (kCheckCaches) {
      if (unchanged && std::memcmp(a, b, rowBytes) != 0) {
        CacheMismatch("the window's copy of the shown picture", "row " + std::to_string(y));
      }
    }
    if (unchanged || std::memcmp(a, b, rowBytes) == 0) {
      open = false;
      continue;
    }
    std::size_t first = 0, last = rowBytes;
    while (a[first] == b[first]) ++first;
    while (a[last - 1] == b[last - 1]) --last;
    const int left = static_cast<int>(first / 3), right = static_cast<int>((last + 2) / 3);
    std::memcpy(a + left * 3, b + left * 3, static_cast<std::size_t>(right - left) * 3);
    if (open) {
      PixelRect& band = bands.back();
      const int bandRight = std::max(band.X + band.W, right);
      band.X = std::min(band.X, left);
      band.W = bandRight - band.X;
      ++band.H;
    } else {
      bands.push_back(PixelRect{left, y, right - left, 1});
      open = true;
    }
  }
  return bands;
}

}  // namespace qb
