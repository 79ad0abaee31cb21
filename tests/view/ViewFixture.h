#pragma once
// What the view's tests share: a run on a plain background of its own, and the game's way of
// writing text, redone on the test's own bitmaps to build the pictures they expect.
#include <string>

#include "support/FormFixture.h"

namespace qb::test {

// A background no drawing step uses, so that every drawn pixel stands out; its channels are
// apart from each other so that an OR shows in each.
constexpr Colour kBg = 0x102040;

Bitmap Copy(const Bitmap& b);
Bitmap Plain(int w, int h, Colour c);

// Writes text as the game's panels do: bold, in the game's face.
void Write(Bitmap& b, int x, int y, const std::string& sjis, int size, Colour colour, bool opaque);
int Width(const std::string& sjis, int size);
int Height(int size);

// A run on a plain background of its own, with nothing on show yet.
struct ViewFixture : FormFixture {
  ViewFixture();
};

}  // namespace qb::test
