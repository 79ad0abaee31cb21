#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Colour.h"

namespace qb {

class Bitmap;

enum class BrushStyle { Solid, Clear };

class Brush {
 public:
  Colour Color() const { return colour_; }
  // Setting a colour makes the brush solid, as the form toolkit always did.
  void SetColor(Colour c) {
    colour_ = c;
    style_ = BrushStyle::Solid;
  }
  BrushStyle Style() const { return style_; }
  void SetStyle(BrushStyle s) { style_ = s; }

 private:
  Colour colour_ = clWhite;
  BrushStyle style_ = BrushStyle::Solid;
};

struct Pen {
  Colour Color = clBlack;
  int Width = 1;
};

struct Font {
  // The face every canvas starts with, in code page 932.
  static const std::string& DefaultName();
  // Whether the face of `name` (code page 932) draws every character of `text` (UTF-8)
  // itself, rather than the empty stand-in of a face without it. For the check at start-up
  // that the game's Japanese will show, which says for itself what is missing.
  static bool Draws(const std::string& name, std::string_view text);

  std::string Name = DefaultName();
  int Size = 9;  // points, at 96 dots per inch
  bool Bold = false;
  Colour Color = clBlack;
};

// Drawing on one bitmap. Its settings persist from one call to the next: a step that does not
// set a property inherits what the step before left.
class Canvas {
 public:
  explicit Canvas(Bitmap& target) : target_(&target) {}
  void Retarget(Bitmap& target) { target_ = &target; }

  class Brush Brush;
  struct Pen Pen;
  struct Font Font;

  // Fills x1..x2-1, y1..y2-1 with the brush (unless clear) and outlines it with the pen.
  void Rectangle(int x1, int y1, int x2, int y2);
  void MoveTo(int x, int y);
  // A line with the pen's width from the pen position to (x, y), which becomes the new
  // position. As in GDI, a thin line leaves out its last pixel.
  void LineTo(int x, int y);
  // Writes a code page 932 string with its cell's top-left corner at (x, y): on an opaque cell
  // of the brush colour while the brush is solid, transparent while it is clear.
  void TextOut(int x, int y, std::string_view text);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);

 private:
  void FillRect(int x1, int y1, int x2, int y2, Colour c);
  void Dot(int cx, int cy, int width, Colour c);
  void MakeDisc(int width);
  bool WideLineBySpans(int x0, int y0, int x1, int y1, int w, bool withStart);
  // With the caches checked: the end spot a line skips is there, in the pen's colour.
  void CheckEndSpot(int x, int y, int w);

  Bitmap* target_;
  int penX_ = 0;
  int penY_ = 0;
  struct DiscSpan {
    int Dy, Dx, Length;
    friend bool operator==(const DiscSpan&, const DiscSpan&) = default;
  };
  // Fills `disc`, keeping the room it has: the checks of the caches make these all the time.
  static void DiscOf(int width, std::vector<DiscSpan>& disc);
  std::vector<DiscSpan> disc_;  // the rows of the wide pen's spot
  int discWidth_ = 0;
  struct RowSpan {
    int Left = 1;  // empty while Left > Right
    int Right = 0;
    friend bool operator==(const RowSpan&, const RowSpan&) = default;
  };
  // The spans of a wide line drawn from the origin, one per row from First down.
  struct LineShape {
    int Dx = 0, Dy = 0, Width = 0;
    bool WithStart = false;
    int First = 0;
    bool Broken = false;  // some row's union is not one span
    std::vector<RowSpan> Rows;
    friend bool operator==(const LineShape&, const LineShape&) = default;
  };
  const LineShape& ShapeOf(int dx, int dy, int w, bool withStart);
  void MakeShape(int dx, int dy, int w, bool withStart, LineShape& shape);
  std::vector<LineShape> shapes_;  // the short lines drawn lately
  std::size_t nextShape_ = 0;
  LineShape scratchShape_;  // a long line's, not kept
  // The spot that ends the last wide line, and the target's change count after that line.
  // While nothing has been written since, a line going on from there finds its first spot
  // already drawn.
  struct EndSpot {
    std::uint64_t Serial = 0;
    std::uint64_t Changes = 0;
    int X = 0, Y = 0, Width = 0;
    Colour Color = 0;
  } endSpot_;
};

}  // namespace qb
