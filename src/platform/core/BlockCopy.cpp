#include "platform/BlockCopy.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Bitmap.h"

namespace qb {

void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op) {
  if (dst.DrawingHeld()) return;
  // Clip against the source and the destination; what falls outside either is dropped.
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min({w, src.Width() - sx, dst.Width() - dx});
  h = std::min({h, src.Height() - sy, dst.Height() - dy});
  if (w <= 0 || h <= 0) return;

  const std::size_t bytes = static_cast<std::size_t>(w) * 3;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* d = dst.Row(dy + y) + 3 * dx;
    const std::uint8_t* s = src.Row(sy + y) + 3 * sx;
    if (op == RasterOp::Copy) {
      std::memmove(d, s, bytes);
    } else {
      for (std::size_t i = 0; i < bytes; ++i) d[i] |= s[i];
    }
  }
}

void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || src.Empty() || dst.DrawingHeld()) return;
  const int x0 = std::max(dx, 0), x1 = std::min(dx + dw, dst.Width());
  const int y0 = std::max(dy, 0), y1 = std::min(dy + dh, dst.Height());
  if (x0 >= x1 || y0 >= y1) return;
  // The source column of every destination column, worked out once; -1 where it falls
  // outside the source picture.
  std::vector<int> column(static_cast<std::size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    int srcX = sx + static_cast<int>(static_cast<long long>(x - dx) * sw / dw);
    column[static_cast<std::size_t>(x - x0)] = srcX >= 0 && srcX < src.Width() ? srcX : -1;
  }
  int previousSrcY = -1;
  for (int y = y0; y < y1; ++y) {
    int srcY = sy + static_cast<int>(static_cast<long long>(y - dy) * sh / dh);
    if (srcY < 0 || srcY >= src.Height()) {
      previousSrcY = -1;
      continue;
    }
    std::uint8_t* d = dst.Row(y);
    // An enlarged picture repeats each row: copy the row just made instead of making it again.
    if (srcY == previousSrcY) {
      std::memcpy(d + 3 * x0, dst.Row(y - 1) + 3 * x0, static_cast<std::size_t>(x1 - x0) * 3);
      continue;
    }
    const std::uint8_t* s = src.Row(srcY);
    for (int x = x0; x < x1; ++x) {
      int srcX = column[static_cast<std::size_t>(x - x0)];
      if (srcX >= 0) std::memcpy(d + 3 * x, s + 3 * srcX, 3);
    }
    previousSrcY = srcY;
  }
}

}  // namespace qb
