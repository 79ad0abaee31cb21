/*
 * Scans two pictures row by row from the left and words the first difference for a test's failure
 * message.
 */
#include "support/PictureCompare.h"

#include <algorithm>
#include <cstdio>

namespace qb::test {

std::string FirstDifference(const Bitmap& a, const Bitmap& b, int y0, int y1) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
  // Clipped to the picture, so the default end of 1 << 20 means the last row; an empty range
  // counts as equal.
  for (int y = std::max(y0, 0); y < std::min(y1, a.Height()); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) != b.Pixel(x, y)) {
        char s[80];
        std::snprintf(s, sizeof s, "(%d, %d): %06X, expected %06X", x, y, a.Pixel(x, y),
                      b.Pixel(x, y));
        return s;
      }
    }
  }
  return "";
}

}  // namespace qb::test
