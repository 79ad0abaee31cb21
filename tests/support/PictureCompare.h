#pragma once
#include <string>

#include "platform/Bitmap.h"

namespace qb::test {

// The first pixel of rows y0..y1-1 where two pictures differ, as "(x, y): found, expected",
// or "" when they are the same there.
std::string FirstDifference(const Bitmap& a, const Bitmap& b, int y0 = 0, int y1 = 1 << 20);

}  // namespace qb::test
