#pragma once

namespace qb {

// The picture the game draws, whatever the size of the pictures it is drawn from, and the
// window's client area at its natural size.
constexpr int kPictureWidth = 512;
constexpr int kPictureHeight = 384;
// The background pictures (cg/), enlarged eight times to the picture; the part of a larger
// file beyond this is never shown.
constexpr int kBackgroundWidth = 64;
constexpr int kBackgroundHeight = 48;

}  // namespace qb
