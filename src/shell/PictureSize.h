#pragma once

namespace qb {

// The picture the game draws, whatever the size of the pictures it is drawn from, and the
// window's client area at its natural size.
constexpr int kPictureWidth = 512;
constexpr int kPictureHeight = 384;

}  // namespace qb
