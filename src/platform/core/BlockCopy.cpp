#include "platform/BlockCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/core/CacheCheck.h"
#include "platform/core/PixelFill.h"
#include "platform/core/PixelWriter.h"

namespace qb {

namespace {

// The two rows never overlap (different pictures, or a row read out first), which lets the
// compiler combine many bytes at once; eight at a time by hand as well, for the builds that
// do not (the sanitized one checks each access: one check a word, not one a byte). Each
// source byte is ANDed with `mask` first: all ones for a plain OR, a grey's level for a grey
// brush, which is one byte for all three of a pixel's.
void OrBytes(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int count,
             std::uint8_t mask = 0xFF) {
  const std::uint64_t masks = 0x0101010101010101ull * mask;
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    std::uint64_t a, b;
    std::memcpy(&a, d + k, sizeof a);
    std::memcpy(&b, s + k, sizeof b);
    a |= b & masks;
    std::memcpy(d + k, &a, sizeof a);
  }
  for (; k < count; ++k) d[k] |= s[k] & mask;
}

// The same through a brush: each pixel's three bytes ANDed with the brush's.
void OrBytesThrough(std::uint8_t* __restrict d, const std::uint8_t* __restrict s, int pixels,
                    const std::uint8_t (&brush)[3]) {
  if (brush[0] == brush[1] && brush[1] == brush[2]) {
    OrBytes(d, s, 3 * pixels, brush[0]);
    return;
  }
  for (int k = 0; k < pixels; ++k) {
    d[3 * k] |= s[3 * k] & brush[0];
    d[3 * k + 1] |= s[3 * k + 1] & brush[1];
    d[3 * k + 2] |= s[3 * k + 2] & brush[2];
  }
}

// The record of what a row last received holds where a copy from the same place would write
// the same bytes again, or where ORing the same bytes in again would change nothing. Called
// only in a build that checks its caches.
[[maybe_unused]] void CheckRecord(const std::uint8_t* d, const std::uint8_t* s, int count,
                                  bool combined, int row, const std::uint8_t (&brush)[3]) {
  bool holds = true;
  if (combined) {
    std::uint64_t missing = 0;  // source bits the row lacks
    int k = 0;
    if (brush[0] == 0xFF && brush[1] == 0xFF && brush[2] == 0xFF) {
      // Eight bytes at a time where no brush takes bits away.
      for (; k + 8 <= count; k += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, d + k, sizeof a);
        std::memcpy(&b, s + k, sizeof b);
        missing |= b & ~a;
      }
    }
    for (; k < count; ++k) missing |= static_cast<std::uint8_t>(s[k] & brush[k % 3] & ~d[k]);
    holds = missing == 0;
  } else {
    holds = std::memcmp(d, s, static_cast<std::size_t>(count)) == 0;
  }
  if (!holds) {
    CacheMismatch("the block copy's record of a row (CopiedRow)",
                  "row " + std::to_string(row) + (combined ? ", an OR copy" : ", a copy"));
  }
}

}  // namespace

namespace {

void Blt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, RasterOp op,
         Colour brush, const PixelRect* changedWithin) {
  if (op != RasterOp::PaintThroughBrush) brush = clWhite;
  const std::uint8_t through[3] = {RedOf(brush), GreenOf(brush), BlueOf(brush)};
  auto combine = [&](std::uint8_t* d, const std::uint8_t* s, int pixels) {
    OrBytesThrough(d, s, pixels, through);
  };
  PixelWriter pixels(dst);
  if (!pixels) return;
  // Clip against the source and the destination; what falls outside either is dropped.
  // clang-format off
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  // clang-format on
  w = std::min({w, src.Width() - sx, dst.Width() - dx});
  h = std::min({h, src.Height() - sy, dst.Height() - dy});
  if (w <= 0 || h <= 0) return;

  const std::size_t bytes = static_cast<std::size_t>(w) * 3;
  // Within one picture, a block moved down is copied from its bottom row up, so that no row
  // is read after it has been written.
  const bool upwards = &dst == &src && dy > sy;
  auto nth = [&](int i) { return upwards ? h - 1 - i : i; };
  // Copies within one picture are not remembered: the source rows are the ones written.
  const bool remember = &dst != &src;
  std::vector<CopiedRow>& copied = pixels.CopiedRows();
  if (remember && copied.size() != static_cast<std::size_t>(dst.Height())) {
    copied.assign(static_cast<std::size_t>(dst.Height()), CopiedRow{});
  }
  const std::uint64_t* dstChanges = dst.RowChanges();
  const std::uint64_t* srcChanges = src.RowChanges();
  // Whether a row, unchanged itself since, holds what the last copy or OR from this place
  // left; and whether that still is what the source would give.
  auto fromHere = [&](const CopiedRow& c, int row, int srcRow) {
    return c.Source == src.Serial() && c.SourceRow == srcRow && c.SourceX - c.X == sx - dx &&
           c.Change == dstChanges[row];
  };
  auto standing = [&](const CopiedRow& c, int row, int srcRow) {
    return fromHere(c, row, srcRow) && c.SourceChange == srcChanges[srcRow] &&
           (!c.Combined || c.Brush == brush);
  };

  if (op != RasterOp::Copy) {
    if (!remember) {
      // A row combined with itself is read whole before it is written.
      std::vector<std::uint8_t> own(bytes);
      for (int i = 0; i < h; ++i) {
        const int y = nth(i);
        std::memcpy(own.data(), src.Row(sy + y) + 3 * sx, bytes);
        combine(pixels.Row(dy + y) + 3 * dx, own.data(), w);
      }
      return;
    }
    // ORing the same source pixels in again changes nothing (d | s | s is d | s), so where a
    // row still holds what a copy or an OR from this place left, only the columns beyond
    // that are combined. The narration's wipe ORs the same strip a little wider every frame.
    for (int y = 0; y < h; ++y) {
      const int row = dy + y, srcRow = sy + y;
      CopiedRow& c = copied[static_cast<std::size_t>(row)];
      const bool known = standing(c, row, srcRow);
      const int keptFrom = known ? c.X : dx, keptTo = known ? c.X + c.Width : dx;
      // The columns dx..dx+w-1 without the kept ones: at most a piece on either side.
      const int leftTo = std::min(dx + w, keptFrom), rightFrom = std::max(dx, keptTo);
      if constexpr (kCheckCaches) {
        const int from = std::max(dx, keptFrom), to = std::min(dx + w, keptTo);
        if (from < to) {
          CheckRecord(dst.Row(row) + 3 * from, src.Row(srcRow) + 3 * (sx + from - dx),
                      3 * (to - from), true, row, through);
        }
      }
      if (leftTo <= dx && rightFrom >= dx + w) continue;
      std::uint8_t* d = pixels.Row(row);
      const std::uint8_t* s = src.Row(srcRow);
      if (leftTo > dx) combine(d + 3 * dx, s + 3 * sx, leftTo - dx);
      if (rightFrom < dx + w) {
        combine(d + 3 * rightFrom, s + 3 * (sx + rightFrom - dx), dx + w - rightFrom);
      }
      // The row now holds d | s over both ranges; when they meet, over their union.
      int x = dx, width = w;
      if (known && keptFrom <= dx + w && keptTo >= dx) {
        x = std::min(dx, keptFrom);
        width = std::max(dx + w, keptTo) - x;
      }
      c = CopiedRow{src.Serial(),       srcRow,          x + (sx - dx), x,    width,
                    srcChanges[srcRow], dstChanges[row], true,          brush};
    }
    return;
  }
  // The game copies its composed background over the whole picture every frame and then
  // draws on a few rows. A row that neither picture has changed since it was last copied
  // from the same place already holds what the copy would write, and is left as it is.
  for (int i = 0; i < h; ++i) {
    const int y = nth(i);
    const int row = dy + y, srcRow = sy + y;
    if (remember) {
      CopiedRow& c = copied[static_cast<std::size_t>(row)];
      if (!c.Combined && standing(c, row, srcRow) && c.X <= dx && dx + w <= c.X + c.Width) {
        if constexpr (kCheckCaches) {
          CheckRecord(dst.Row(row) + 3 * dx, src.Row(srcRow) + 3 * sx, static_cast<int>(bytes),
                      false, row, through);
        }
        continue;
      }
      // A row that still holds the last copy from this place, where the source has changed
      // since only inside `changedWithin`, takes those columns alone.
      if (changedWithin && !c.Combined && fromHere(c, row, srcRow) && c.X <= dx &&
          dx + w <= c.X + c.Width && row >= changedWithin->Y &&
          row < changedWithin->Y + changedWithin->H) {
        const int from = std::max(dx, changedWithin->X);
        const int to = std::min(dx + w, changedWithin->X + changedWithin->W);
        if (from < to) {
          std::memcpy(pixels.Row(row) + 3 * from, src.Row(srcRow) + 3 * (sx + from - dx),
                      static_cast<std::size_t>(to - from) * 3);
        }
        if constexpr (kCheckCaches) {
          CheckRecord(dst.Row(row) + 3 * dx, src.Row(srcRow) + 3 * sx, static_cast<int>(bytes),
                      false, row, through);
        }
        c.SourceChange = srcChanges[srcRow];
        c.Change = dstChanges[row];
        continue;
      }
    }
    // Rows are whole and unpadded, so two rows overlap only when they are one row of one
    // picture; a plain copy serves every other case (and the sanitizers check it in place of
    // a byte at a time).
    if (&dst == &src && row == srcRow) {
      std::memmove(pixels.Row(row) + 3 * dx, src.Row(srcRow) + 3 * sx, bytes);
    } else {
      std::memcpy(pixels.Row(row) + 3 * dx, src.Row(srcRow) + 3 * sx, bytes);
    }
    if (remember) {
      copied[static_cast<std::size_t>(row)] =
          CopiedRow{src.Serial(), srcRow, sx, dx, w, srcChanges[srcRow], dstChanges[row], false};
    }
  }
}

}  // namespace

void BitBlt(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy,
            RasterOp op, Colour brush) {
  Blt(dst, dx, dy, w, h, src, sx, sy, op, brush, nullptr);
}

void BitBltChangedWithin(const PixelRect& changed, Bitmap& dst, int dx, int dy, int w, int h,
                         const Bitmap& src, int sx, int sy) {
  Blt(dst, dx, dy, w, h, src, sx, sy, RasterOp::Copy, clWhite, &changed);
}

namespace {

// StretchBlt clipped to the destination and to `clip`: the source pixel of each destination
// pixel depends on the whole rectangles alone, so a clipped copy writes what the whole does.
void StretchClipped(Bitmap& dst, const PixelRect& clip, int dx, int dy, int dw, int dh,
                    const Bitmap& src, int sx, int sy, int sw, int sh) {
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || src.Empty()) return;
  PixelWriter pixels(dst);
  if (!pixels) return;
  const int x0 = std::max({dx, clip.X, 0}), x1 = std::min({dx + dw, clip.X + clip.W, dst.Width()});
  const int y0 = std::max({dy, clip.Y, 0}), y1 = std::min({dy + dh, clip.Y + clip.H, dst.Height()});
  if (x0 >= x1 || y0 >= y1) return;
  // The destination columns in runs that take the same source column, worked out once; an
  // enlargement makes each run as wide as its factor. A run outside the source is skipped.
  struct ColumnRun {
    int SrcX;  // -1: outside the source picture
    int X;
    int Count;
  };
  std::vector<ColumnRun> runs;
  for (int x = x0; x < x1; ++x) {
    int srcX = sx + static_cast<int>(static_cast<long long>(x - dx) * sw / dw);
    if (srcX < 0 || srcX >= src.Width()) srcX = -1;
    if (!runs.empty() && runs.back().SrcX == srcX) {
      ++runs.back().Count;
    } else {
      runs.push_back({srcX, x, 1});
    }
  }
  int previousSrcY = -1;
  for (int y = y0; y < y1; ++y) {
    int srcY = sy + static_cast<int>(static_cast<long long>(y - dy) * sh / dh);
    if (srcY < 0 || srcY >= src.Height()) {
      previousSrcY = -1;
      continue;
    }
    std::uint8_t* d = pixels.Row(y);
    // An enlarged picture repeats each row: copy the row just made instead of making it again.
    if (srcY == previousSrcY) {
      std::memcpy(d + 3 * x0, dst.Row(y - 1) + 3 * x0, static_cast<std::size_t>(x1 - x0) * 3);
      continue;
    }
    const std::uint8_t* s = src.Row(srcY);
    for (const ColumnRun& run : runs) {
      if (run.SrcX < 0) continue;
      const std::uint8_t* p = s + 3 * run.SrcX;
      FillPixels(d + 3 * run.X, run.Count, p[0], p[1], p[2]);
    }
    previousSrcY = srcY;
  }
}

}  // namespace

void StretchBlt(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy,
                int sw, int sh) {
  StretchClipped(dst, {0, 0, dst.Width(), dst.Height()}, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

bool StretchCoversAll(const Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx,
                      int sy, int sw, int sh) {
  // Each destination column x in [dx, dx + dw) reads source column sx + (x - dx) * sw / dw,
  // which lies in [sx, sx + sw); the same for the rows.
  return dw > 0 && dh > 0 && sw > 0 && sh > 0 && dx <= 0 && dy <= 0 && dx + dw >= dst.Width() &&
         dy + dh >= dst.Height() && sx >= 0 && sy >= 0 && sx + sw <= src.Width() &&
         sy + sh <= src.Height();
}

void StretchBltWithin(const PixelRect& within, Bitmap& dst, int dx, int dy, int dw, int dh,
                      const Bitmap& src, int sx, int sy, int sw, int sh) {
  if constexpr (kCheckCaches) {
    // What the whole StretchBlt makes of the same picture, beside it. The picture beside is
    // kept from one check to the next, where a new one was a whole picture allocated (and,
    // sanitized, mapped afresh) at every check; counted as changed all over, it takes every
    // row of the copy anew, with no record of an earlier copy to skip one by.
    thread_local Bitmap whole;
    whole.SetSize(dst.Width(), dst.Height());
    whole.MarkAllChanged();
    // The picture beside needs what dst holds only where the StretchBlt leaves it be.
    if (!StretchCoversAll(dst, dx, dy, dw, dh, src, sx, sy, sw, sh)) {
      BitBlt(whole, 0, 0, dst.Width(), dst.Height(), dst, 0, 0, RasterOp::Copy);
    }
    StretchBlt(whole, dx, dy, dw, dh, src, sx, sy, sw, sh);
    StretchClipped(dst, within, dx, dy, dw, dh, src, sx, sy, sw, sh);
    if (dst.DrawingHeld()) return;
    for (int y = 0; y < dst.Height(); ++y) {
      if (std::memcmp(whole.Row(y), dst.Row(y), dst.Stride()) != 0) {
        CacheMismatch("the record of what was drawn over a stretched picture",
                      "row " + std::to_string(y));
      }
    }
    return;
  }
  StretchClipped(dst, within, dx, dy, dw, dh, src, sx, sy, sw, sh);
}

}  // namespace qb
