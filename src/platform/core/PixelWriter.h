#pragma once
// The one way to change a bitmap's pixels. Every row it hands out for writing counts a change
// of that row, so that the block copies and the window, which keep what a row last held, look
// at it again; and while the bitmap's drawing is held it hands out nothing. Private to the
// platform core: everything else reads rows and draws through the canvas and the block copies.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/Bitmap.h"

namespace qb {

class PixelWriter {
 public:
  explicit PixelWriter(Bitmap& target) : target_(target.DrawingHeld() ? nullptr : &target) {}

  // False while the bitmap's drawing is held: then nothing may be written, and a drawing step
  // ends here, having changed no pixel.
  explicit operator bool() const { return target_ != nullptr; }

  // Row y, for writing; it counts a change.
  std::uint8_t* Row(int y) {
    Bitmap& b = Target();
    if (static_cast<std::size_t>(y) < b.rowChange_.size()) {
      b.rowChange_[static_cast<std::size_t>(y)] = ++b.changes_;
    }
    return b.pixels_.data() + static_cast<std::size_t>(y) * b.Stride();
  }

  // Rows first to first + count - 1, for writing down a column: all of them count one change.
  std::uint8_t* Rows(int first, int count) {
    Bitmap& b = Target();
    const std::uint64_t now = ++b.changes_;
    const std::size_t from = static_cast<std::size_t>(std::max(first, 0));
    const std::size_t to =
        std::min(static_cast<std::size_t>(std::max(first + count, 0)), b.rowChange_.size());
    for (std::size_t y = from; y < to; ++y) b.rowChange_[y] = now;
    return b.pixels_.data() + static_cast<std::size_t>(first) * b.Stride();
  }

  // The block copies' record of what each row last received from them (see CopiedRow).
  std::vector<CopiedRow>& CopiedRows() { return Target().copied_; }

 private:
  Bitmap& Target() const {
    if (!target_) {
      // A drawing step that does not stop at a held bitmap would write into a picture that
      // must stay as it is: stop here rather than change it.
      std::fputs("qb: a drawing step wrote into a bitmap whose drawing is held\n", stderr);
      std::abort();
    }
    return *target_;
  }

  Bitmap* target_;
};

}  // namespace qb
