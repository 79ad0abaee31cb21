#pragma once
#include "platform/Colour.h"
#include "platform/Viewport.h"

namespace qb {

class Bitmap;

enum class RasterOp {
  Copy,   // the destination takes the source
  Paint,  // destination OR source: black in the source leaves the destination as it is
  // destination OR (source AND brush), GDI's DPSao: a picture drawn in white combined as if it
  // had been drawn in the brush's colour, wherever that colour's bits are a part of white's
  PaintThroughBrush,
};

// Copies a w x h block from (sx, sy) of src to (dx, dy) of dst, clipped to both bitmaps. The
// brush counts only for PaintThroughBrush.
void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op, Colour brush = clWhite);

// The same plain copy, for a caller who knows that wherever the source has changed since the
// last copy from the same place, it changed inside `changed` alone (in dst's coordinates): a
// row that still holds that copy, unchanged itself since, takes only the columns inside it.
// Every pixel comes out as the whole copy would leave it. (Built with QB_CHECK_CACHES, that
// knowledge is checked row by row.)
void BitBltChangedWithin(const PixelRect& changed, Bitmap& dst, int dx, int dy, int w, int h,
                         const Bitmap& src, int sx, int sy);

// Copies the source rectangle onto the destination rectangle, nearest neighbour, clipped to
// the destination. Rectangles are left, top, width, height.
void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh);

// Whether that StretchBlt writes every pixel of dst: its destination rectangle covers dst and
// its source rectangle lies inside src. Then what dst held before cannot show afterwards.
bool StretchCoversAll(const Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx,
                      int sy, int sw, int sh);

// The same StretchBlt, written only inside `within` of dst, for a caller who knows that the
// rest of dst holds what the whole StretchBlt would write there: every pixel comes out as the
// whole would leave it. (Built with QB_CHECK_CACHES, that knowledge is checked.)
void StretchBltWithin(const PixelRect& within, Bitmap& dst, int dx, int dy, int dw, int dh,
                      const Bitmap& src, int sx, int sy, int sw, int sh);

}  // namespace qb
