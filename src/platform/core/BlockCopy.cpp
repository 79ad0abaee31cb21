#include "platform/BlockCopy.h"

#include <algorithm>
#include <cstring>

#include "platform/Bitmap.h"

namespace qb {

void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op) {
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
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || src.Empty()) return;
  for (int y = std::max(dy, 0); y < std::min(dy + dh, dst.Height()); ++y) {
    int srcY = sy + static_cast<int>(static_cast<long long>(y - dy) * sh / dh);
    if (srcY < 0 || srcY >= src.Height()) continue;
    std::uint8_t* d = dst.Row(y);
    const std::uint8_t* s = src.Row(srcY);
    for (int x = std::max(dx, 0); x < std::min(dx + dw, dst.Width()); ++x) {
      int srcX = sx + static_cast<int>(static_cast<long long>(x - dx) * sw / dw);
      if (srcX < 0 || srcX >= src.Width()) continue;
      std::memcpy(d + 3 * x, s + 3 * srcX, 3);
    }
  }
}

}  // namespace qb
