#pragma once
// A whole string laid out once in one font: its width and the covered pixels of all its glyphs,
// placed from the cell's top-left corner. The game draws the same few dozen strings every
// frame; looking one up costs a fraction of placing its glyphs again. Private to the platform
// layer.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colour.h"

namespace qb {

class Bitmap;

struct TextLayout {
  struct Run {
    int Row;  // from the cell's top
    int X;    // from the cell's left
    int Length;
    friend bool operator==(const Run&, const Run&) = default;
  };
  struct Character {
    int FirstRun;  // its runs start here in Runs
    int PenX;      // where the pen stands when it is drawn, from the cell's left
    friend bool operator==(const Character&, const Character&) = default;
  };
  int Width = 0;     // the advances of all characters
  int FirstRow = 0;  // the rows and columns the runs cover, from the cell's top left
  int LastRow = -1;
  int Left = 0;
  int Right = 0;          // one past the last column
  std::vector<Run> Runs;  // in the order of the characters
  std::vector<Character> Characters;
  friend bool operator==(const TextLayout&, const TextLayout&) = default;
};

// The layout of a code page 932 string in a face, size and weight, made on first use.
const TextLayout& LayoutText(int faceId, int points, bool bold, std::string_view text);

// The layout of characters given as code points, made anew on every call: for a text that is
// laid out once and drawn from then on, such as a dialog box's.
TextLayout LayoutCodePoints(int faceId, int points, bool bold, std::u32string_view text);

// Writes a layout's runs in one colour with its cell's top-left corner at (x, y), cut to the
// bitmap; a bitmap whose drawing is held is left alone.
void DrawLayout(Bitmap& target, int x, int y, const TextLayout& layout, Colour colour);

}  // namespace qb
