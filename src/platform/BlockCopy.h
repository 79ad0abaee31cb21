#pragma once

namespace qb {

class Bitmap;

enum class RasterOp {
  Copy,   // the destination takes the source
  Paint,  // destination OR source: black in the source leaves the destination as it is
};

// Copies a w x h block from (sx, sy) of src to (dx, dy) of dst, clipped to both bitmaps.
void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op);

// Copies the source rectangle onto the destination rectangle, nearest neighbour, clipped to
// the destination. Rectangles are left, top, width, height.
void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh);

}  // namespace qb
