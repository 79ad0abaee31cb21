#pragma once
// A whole string laid out once in one font: its width and the covered pixels of all its glyphs,
// placed from the cell's top-left corner. The game draws the same few dozen strings every
// frame; looking one up costs a fraction of placing its glyphs again. Private to the platform
// layer.
#include <string_view>
#include <vector>

namespace qb {

struct TextLayout {
  struct Run {
    int Row;    // from the cell's top
    int X;      // from the cell's left
    int Length;
    int Glyph;  // which character of the string the run belongs to
    int PenX;   // where the pen stood when that character was drawn, from the cell's left
  };
  int Width = 0;           // the advances of all characters
  int FirstRow = 0;        // the rows the runs cover, from the cell's top
  int LastRow = -1;
  std::vector<Run> Runs;   // in the order of the characters
};

// The layout of a code page 932 string in a face, size and weight, made on first use.
const TextLayout& LayoutText(int faceId, int points, bool bold, std::string_view text);

}  // namespace qb
