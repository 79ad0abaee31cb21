// Block copies, the canvas's shapes and text, and the code page 932 converter, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BlockCopy.h"
#include "platform/Canvas.h"
#include "platform/Cp932.h"
#include "platform/Errors.h"
#include "support/PictureCompare.h"

namespace qb {
namespace {
using test::FirstDifference;

constexpr Colour kBackground = 0x302010;

void Fill(Bitmap& b, Colour c) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, c);
}

// A source with a different colour in every pixel, and black in every third one so that the OR
// copy has something to leave alone.
Colour SourcePixel(int x, int y) {
  if ((x + 2 * y) % 3 == 0) return clBlack;
  return MakeColour(static_cast<std::uint8_t>(0x10 + 0x20 * x),
                    static_cast<std::uint8_t>(0x08 + 0x10 * y), 0x41);
}
Colour DestPixel(int x, int y) {
  return MakeColour(0x02, static_cast<std::uint8_t>(0x80 + x), static_cast<std::uint8_t>(0x90 + y));
}

TEST(CanvasBlockCopy, CopyAndOrCopyClippedAtEveryEdge) {
  struct Case {
    const char* name;
    int dx, dy, w, h, sx, sy;
  };
  const Case cases[] = {
      {"inside both", 1, 2, 4, 3, 1, 1},
      {"the whole source", 0, 0, 6, 5, 0, 0},
      {"past the destination's left edge", -2, 1, 5, 3, 0, 0},
      {"past the destination's top edge", 1, -3, 4, 5, 0, 0},
      {"past the destination's right edge", 6, 1, 5, 3, 0, 0},
      {"past the destination's bottom edge", 1, 5, 4, 5, 0, 0},
      {"before the source's left edge", 2, 1, 4, 3, -2, 0},
      {"before the source's top edge", 1, 2, 3, 4, 1, -3},
      {"past the source's right edge", 0, 0, 8, 3, 3, 1},
      {"past the source's bottom edge", 0, 0, 3, 7, 0, 2},
      {"past every edge at once", -1, -1, 20, 20, -1, -1},
      {"wholly right of the destination", 8, 0, 4, 4, 0, 0},
      {"wholly above the destination", 0, -5, 4, 5, 0, 0},
      {"wholly outside the source", 0, 0, 4, 4, 6, 0},
      {"no width", 1, 1, 0, 3, 0, 0},
      {"negative height", 1, 1, 3, -2, 0, 0},
  };
  Bitmap src(6, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) src.SetPixel(x, y, SourcePixel(x, y));

  for (RasterOp op : {RasterOp::Copy, RasterOp::Paint}) {
    for (const Case& c : cases) {
      Bitmap dst(8, 7), expected(8, 7);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
          dst.SetPixel(x, y, DestPixel(x, y));
          // A destination pixel takes part when its source pixel lies within the block asked
          // for and within the source picture.
          int fromX = x - c.dx + c.sx, fromY = y - c.dy + c.sy;
          bool inBlock = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h;
          bool inSource = fromX >= 0 && fromX < 6 && fromY >= 0 && fromY < 5;
          Colour e = DestPixel(x, y);
          if (inBlock && inSource) {
            e = op == RasterOp::Copy ? SourcePixel(fromX, fromY) : e | SourcePixel(fromX, fromY);
          }
          expected.SetPixel(x, y, e);
        }
      BitBlt(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy, op);
      EXPECT_EQ(FirstDifference(dst, expected), "")
          << c.name << (op == RasterOp::Copy ? ", plain copy" : ", OR copy");
    }
  }
}

TEST(CanvasBlockCopy, StretchByEightMakesEachPixelABlock) {
  // The source is larger than the part copied: the extra column and row must not show.
  Bitmap src(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) src.SetPixel(x, y, SourcePixel(x + 1, y));
  struct Case {
    const char* name;
    int dstW, dstH;
  };
  for (Case c : {Case{"exact size", 32, 24}, Case{"destination cut short", 29, 21}}) {
    Bitmap dst(c.dstW, c.dstH);
    Fill(dst, kBackground);
    StretchBlt(dst, 0, 0, 32, 24, src, 0, 0, 4, 3);
    Bitmap expected(c.dstW, c.dstH);
    for (int y = 0; y < c.dstH; ++y)
      for (int x = 0; x < c.dstW; ++x) expected.SetPixel(x, y, SourcePixel(x / 8 + 1, y / 8));
    EXPECT_EQ(FirstDifference(dst, expected), "") << c.name;
  }
}

// The pixels a rectangle from (x1, y1) to (x2, y2) is expected to take: the fill covers
// x1..x2-1, y1..y2-1, the outline runs through the outermost of those pixels and a pen of width
// w spreads w / 2 pixels outwards and the rest inwards from that path.
struct RectCase {
  const char* name;
  int x1, y1, x2, y2, penWidth;
  bool clearBrush;
};

Colour ExpectedRectPixel(const RectCase& c, int x, int y, Colour pen, Colour brush, Colour bg) {
  int left = std::min(c.x1, c.x2), right = std::max(c.x1, c.x2) - 1;
  int top = std::min(c.y1, c.y2), bottom = std::max(c.y1, c.y2) - 1;
  int out = c.penWidth / 2, in = c.penWidth - out;
  bool inOuter = x >= left - out && x < right + in && y >= top - out && y < bottom + in;
  bool inInner = x >= left + in && x < right - out && y >= top + in && y < bottom - out;
  if (inOuter && !inInner) return pen;
  bool inFill = x >= left && x <= right && y >= top && y <= bottom;
  if (inFill && !c.clearBrush) return brush;
  return bg;
}

TEST(CanvasShapes, RectangleCornersAndPenWidths) {
  const RectCase cases[] = {
      {"thin pen", 3, 4, 9, 11, 1, false},
      {"thin pen, corners given the other way round", 9, 11, 3, 4, 1, false},
      {"thin pen, clear brush", 3, 4, 9, 11, 1, true},
      {"one pixel wide", 5, 5, 6, 9, 1, false},
      {"pen of width 4", 4, 4, 13, 12, 4, false},
      {"pen of width 3", 4, 4, 13, 12, 3, false},
      {"past every edge", -2, -3, 18, 17, 4, false},
  };
  const Colour pen = 0x0000FF, brush = 0x00FF00;
  for (const RectCase& c : cases) {
    Bitmap b(16, 15);
    Fill(b, kBackground);
    Canvas& cv = b.Canvas();
    cv.Pen.Color = pen;
    cv.Pen.Width = c.penWidth;
    cv.Brush.SetColor(brush);
    if (c.clearBrush) cv.Brush.SetStyle(BrushStyle::Clear);
    cv.Rectangle(c.x1, c.y1, c.x2, c.y2);
    Bitmap expected(16, 15);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x)
        expected.SetPixel(x, y, ExpectedRectPixel(c, x, y, pen, brush, kBackground));
    EXPECT_EQ(FirstDifference(b, expected), "") << c.name;
  }
}

TEST(CanvasShapes, RectangleOneBeyondThePictureFillsItWithTheBrush) {
  // The frame's blackening: the outline falls just outside, so only the fill shows.
  Bitmap b(12, 9);
  Fill(b, kBackground);
  b.Canvas().Pen.Color = 0x0000FF;
  b.Canvas().Brush.SetColor(0x00FF00);
  b.Canvas().Rectangle(-1, -1, 13, 10);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(b.Pixel(x, y), 0x00FF00u) << x << ", " << y;
}

std::vector<std::pair<int, int>> PenPixels(const Bitmap& b) {
  std::vector<std::pair<int, int>> found;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != kBackground) found.emplace_back(x, y);
  return found;
}

TEST(CanvasShapes, ThinLinesLeaveOutTheirLastPixel) {
  using Points = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    Points path;  // the first point is the move-to
    Points drawn;
  };
  const Case cases[] = {
      {"to the right", {{1, 2}, {5, 2}}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"to the left", {{5, 2}, {2, 2}}, {{3, 2}, {4, 2}, {5, 2}}},
      {"downwards", {{3, 1}, {3, 4}}, {{3, 1}, {3, 2}, {3, 3}}},
      {"diagonal", {{1, 1}, {4, 4}}, {{1, 1}, {2, 2}, {3, 3}}},
      {"a polyline goes on from where the last line ended",
       {{0, 0}, {3, 0}, {3, 3}},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}},
      {"a line to the pen position draws nothing", {{2, 2}, {2, 2}}, {}},
  };
  for (const Case& c : cases) {
    Bitmap b(8, 6);
    Fill(b, kBackground);
    Canvas& cv = b.Canvas();
    cv.Pen.Color = clWhite;
    cv.MoveTo(c.path[0].first, c.path[0].second);
    for (std::size_t i = 1; i < c.path.size(); ++i) cv.LineTo(c.path[i].first, c.path[i].second);
    Points drawn = PenPixels(b);
    Points want = c.drawn;
    std::sort(want.begin(), want.end(), [](const auto& p, const auto& q) {
      return std::tie(p.second, p.first) < std::tie(q.second, q.first);
    });
    EXPECT_EQ(drawn, want) << c.name;
  }
}

TEST(CanvasShapes, WidePenLinesCoverABandOfItsWidth) {
  // A pen of width 4 around a point (x, y) covers x-2..x+1 and y-2..y+1 with the corners
  // rounded off; a wide line includes its last point.
  struct Case {
    const char* name;
    int x0, y0, x1, y1;
    int bandX0, bandY0, bandX1, bandY1;  // fully covered, inclusive
    int outX0, outY0, outX1, outY1;      // nothing drawn outside, inclusive
  };
  const Case cases[] = {
      {"horizontal", 6, 10, 16, 10, 6, 8, 16, 11, 4, 8, 17, 11},
      {"vertical", 10, 4, 10, 14, 8, 4, 11, 14, 8, 2, 11, 15},
  };
  for (const Case& c : cases) {
    Bitmap b(24, 20);
    Fill(b, kBackground);
    Canvas& cv = b.Canvas();
    cv.Pen.Color = clWhite;
    cv.Pen.Width = 4;
    cv.MoveTo(c.x0, c.y0);
    cv.LineTo(c.x1, c.y1);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x) {
        bool band = x >= c.bandX0 && x <= c.bandX1 && y >= c.bandY0 && y <= c.bandY1;
        bool allowed = x >= c.outX0 && x <= c.outX1 && y >= c.outY0 && y <= c.outY1;
        if (band) {
          EXPECT_EQ(b.Pixel(x, y), clWhite) << c.name << " at " << x << ", " << y;
        }
        if (!allowed) {
          EXPECT_EQ(b.Pixel(x, y), kBackground) << c.name << " at " << x << ", " << y;
        }
      }
    // The rounded ends: the corners of the end spots stay clear.
    EXPECT_EQ(b.Pixel(c.outX0, c.outY0), kBackground) << c.name;
    EXPECT_EQ(b.Pixel(c.outX1, c.outY1), kBackground) << c.name;
  }
}

// A wide line going on from where the last one ended finds its first spot drawn already, unless
// something was drawn since: then the spot is drawn again. The expected picture has the first
// line copied in from another bitmap, so that its own canvas draws every spot of the second.
TEST(CanvasShapes, WideLineGoingOnRedrawsItsJointWhenPaintedOver) {
  struct Case {
    const char* name;
    bool coverJoint;   // a rectangle of the background over the joint between the lines
    bool otherColour;  // the second line in another colour
  };
  const Case cases[] = {
      {"nothing between", false, false},
      {"the joint painted over", true, false},
      {"a new pen colour", false, true},
  };
  auto firstLine = [](Canvas& cv) {
    cv.Pen.Color = clWhite;
    cv.Pen.Width = 4;
    cv.MoveTo(3, 6);
    cv.LineTo(9, 7);
  };
  auto between = [](const Case& c, Canvas& cv) {
    if (c.coverJoint) {
      cv.Brush.SetColor(kBackground);
      cv.Pen.Color = kBackground;
      cv.Pen.Width = 1;
      cv.Rectangle(7, 4, 12, 10);
    }
    cv.Pen.Width = 4;
    cv.Pen.Color = c.otherColour ? 0x00FF00 : clWhite;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap drawn(24, 20);
    Fill(drawn, kBackground);
    firstLine(drawn.Canvas());
    between(c, drawn.Canvas());
    drawn.Canvas().LineTo(15, 6);

    Bitmap scratch(24, 20), expected(24, 20);
    Fill(scratch, kBackground);
    firstLine(scratch.Canvas());
    BitBlt(expected, 0, 0, 24, 20, scratch, 0, 0, RasterOp::Copy);
    between(c, expected.Canvas());
    expected.Canvas().MoveTo(9, 7);
    expected.Canvas().LineTo(15, 6);
    EXPECT_EQ(FirstDifference(drawn, expected), "");
  }
}

// --- Text -------------------------------------------------------------------------------------

const std::string& Sample() {
  static const std::string s = Sjis("Lv:12 あいう漢字ｽﾃｨｯｸ");
  return s;
}

struct TextCase {
  const char* name;
  int size;
  bool bold;
};
const TextCase kTextCases[] = {
    {"9 pt", 9, false}, {"10 pt bold", 10, true}, {"12 pt bold", 12, true}};

TEST(CanvasText, OpaqueCellAgainstTransparentGlyphs) {
  const Colour font = 0x00FFFF, brush = 0x800000;
  const int x0 = 5, y0 = 4;
  for (const TextCase& c : kTextCases) {
    Bitmap clear(260, 40), opaque(260, 40);
    Fill(clear, kBackground);
    Fill(opaque, kBackground);
    for (Bitmap* b : {&clear, &opaque}) {
      Canvas& cv = b->Canvas();
      cv.Font.Size = c.size;
      cv.Font.Bold = c.bold;
      cv.Font.Color = font;
      cv.Brush.SetColor(brush);
      if (b == &clear) cv.Brush.SetStyle(BrushStyle::Clear);
      cv.TextOut(x0, y0, Sample());
    }
    const int w = opaque.Canvas().TextWidth(Sample());
    const int h = opaque.Canvas().TextHeight(Sample());
    ASSERT_GT(w, 0) << c.name;
    ASSERT_GT(h, 0) << c.name;
    int glyphPixels = 0, cellPixels = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 260; ++x) {
        const bool inCell = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
        const Colour t = clear.Pixel(x, y), o = opaque.Pixel(x, y);
        // Glyphs are drawn whole in the font colour, the same pixels either way.
        ASSERT_TRUE(t == kBackground || t == font) << c.name << " at " << x << ", " << y;
        ASSERT_EQ(t == font, o == font) << c.name << " at " << x << ", " << y;
        if (t == font) {
          ++glyphPixels;
          ASSERT_TRUE(inCell) << c.name << ": a glyph pixel outside the cell at " << x << ", " << y;
        } else {
          ASSERT_EQ(o, inCell ? brush : kBackground) << c.name << " at " << x << ", " << y;
          if (inCell) ++cellPixels;
        }
      }
    EXPECT_GT(glyphPixels, 50) << c.name;
    EXPECT_GT(cellPixels, glyphPixels) << c.name;
  }
}

TEST(CanvasText, OpaqueCellIsOneEmTall) {
  // The game's face fills its em with its ascent and descent, so a cell is exactly the size in
  // pixels at 96 dots per inch.
  struct Case {
    int points;
    int rows;
  };
  const Colour brush = 0x000080;
  const int y0 = 3;
  for (Case c : {Case{9, 12}, Case{10, 13}, Case{11, 15}, Case{12, 16}}) {
    Bitmap b(300, 30);
    Fill(b, kBackground);
    Canvas& cv = b.Canvas();
    cv.Font.Size = c.points;
    cv.Font.Bold = true;
    cv.Font.Color = clWhite;
    cv.Brush.SetColor(brush);
    cv.TextOut(0, y0, Sample());
    EXPECT_EQ(cv.TextHeight(Sample()), c.rows) << c.points << " pt";
    // The rows that show the brush anywhere: the glyphs never cover a whole row of the cell.
    int first = -1, last = -1;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) == brush) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    EXPECT_EQ(first, y0) << c.points << " pt";
    EXPECT_EQ(last - first + 1, c.rows) << c.points << " pt";
  }
}

TEST(CanvasText, SizesAndBoldWidenTheText) {
  Bitmap b(10, 10);
  Canvas& cv = b.Canvas();
  int last = 0;
  for (const TextCase& c : kTextCases) {
    cv.Font.Size = c.size;
    cv.Font.Bold = c.bold;
    int w = cv.TextWidth(Sample());
    EXPECT_GT(w, last) << c.name;
    last = w;
  }
  cv.Font.Size = 12;
  cv.Font.Bold = false;
  const int plain = cv.TextWidth(Sample());
  cv.Font.Bold = true;
  // Bold widens every character's advance by one pixel.
  EXPECT_EQ(cv.TextWidth(Sample()), plain + static_cast<int>(CodePointsFromSjis(Sample()).size()));
  EXPECT_EQ(cv.TextWidth(""), 0);
}

TEST(CanvasText, SettingABrushColourMakesItSolid) {
  Bitmap b(120, 30);
  Fill(b, kBackground);
  Canvas& cv = b.Canvas();
  cv.Brush.SetStyle(BrushStyle::Clear);
  cv.Brush.SetColor(clBlack);
  EXPECT_EQ(cv.Brush.Style(), BrushStyle::Solid);
  cv.Font.Color = clWhite;
  cv.TextOut(0, 0, Sjis("あ"));
  // The cell's top-left corner is blank in any face: it shows the brush, not the background.
  EXPECT_EQ(b.Pixel(0, 0), clBlack);
}

TEST(CanvasText, SettingsPersistFromCallToCall) {
  Bitmap b(300, 60);
  Fill(b, kBackground);
  Canvas& cv = b.Canvas();
  // A new canvas starts with the game's face at 9 points.
  EXPECT_EQ(cv.Font.Name, Sjis("ＭＳ Ｐゴシック"));
  EXPECT_EQ(cv.Font.Size, 9);

  const auto setEverything = [](Canvas& c) {
    c.Font.Size = 12;
    c.Font.Bold = true;
    c.Font.Color = 0x00FF00;
    c.Brush.SetColor(0x000080);
    c.Pen.Color = 0xFF0000;
    c.Pen.Width = 4;
  };
  setEverything(cv);
  const int w = cv.TextWidth(Sample());
  cv.TextOut(0, 0, Sample());
  // A resize keeps the canvas and its settings.
  b.SetSize(300, 61);
  b.SetSize(300, 60);
  Fill(b, kBackground);

  // The next steps set nothing and inherit everything.
  b.Canvas().TextOut(0, 0, Sample());
  b.Canvas().MoveTo(10, 50);
  b.Canvas().LineTo(20, 50);

  Bitmap expected(300, 60);
  Fill(expected, kBackground);
  Canvas& e = expected.Canvas();
  setEverything(e);
  e.TextOut(0, 0, Sample());
  e.MoveTo(10, 50);
  e.LineTo(20, 50);
  EXPECT_EQ(FirstDifference(b, expected), "");
  EXPECT_EQ(b.Canvas().TextWidth(Sample()), w);
  EXPECT_EQ(b.Pixel(15, 49), 0xFF0000u) << "the wide pen";
}

TEST(CanvasText, TextIsCutAtThePicturesEdges) {
  // Drawn across the right and bottom edges and from left of the picture: nothing is written
  // outside (the sanitizers see to that) and what lies inside matches the unclipped drawing.
  Bitmap big(200, 40), small(60, 12);
  Fill(big, kBackground);
  Fill(small, kBackground);
  for (Bitmap* b : {&big, &small}) {
    b->Canvas().Font.Color = clWhite;
    b->Canvas().Brush.SetColor(clBlack);
  }
  big.Canvas().TextOut(20 - 7, 20 - 5, Sample());
  small.Canvas().TextOut(-7, -5, Sample());
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(small.Pixel(x, y), big.Pixel(x + 20, y + 20)) << x << ", " << y;
}

// --- Code page 932 ----------------------------------------------------------------------------

TEST(CanvasCp932, TrickyCharactersRoundTrip) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string sjis;
  };
  const Case cases[] = {
      {"wave dash as Windows writes it (U+FF5E)", "～", "\x81\x60"},
      {"full-width hyphen-minus (U+FF0D)", "－", "\x81\x7C"},
      {"parallel (U+2225)", "∥", "\x81\x61"},
      {"not sign (U+FFE2)", "￢", "\x81\xCA"},
      {"half-width katakana", "ｽﾃｨｯｸﾊﾟﾝ", "\xBD\xC3\xA8\xAF\xB8\xCA\xDF\xDD"},
      {"NEC circled digit", "①", "\x87\x40"},
      {"IBM extension", "髙", "\xFB\xFC"},
      {"ASCII and kana mixed", "Lv:-5 あ", "Lv:-5 \x82\xA0"},
      {"the game's face", "ＭＳ Ｐゴシック",
       "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sjis(c.utf8), c.sjis) << c.name;
    EXPECT_EQ(Utf8FromSjis(c.sjis), c.utf8) << c.name;
  }
  // The same character in the NEC-selected rows reads the same.
  EXPECT_EQ(Utf8FromSjis("\xEE\xE0"), "髙");
}

TEST(CanvasCp932, CodePointsForDrawing) {
  EXPECT_EQ(CodePointsFromSjis(Sjis("ｽﾊﾟ～－①髙A")),
            (std::u32string{0xFF7D, 0xFF8A, 0xFF9F, 0xFF5E, 0xFF0D, 0x2460, 0x9AD9, U'A'}));
}

TEST(CanvasCp932, WhatCannotBeConverted) {
  EXPECT_THROW(Sjis("😀"), EncodingError);
  // A lead byte cut off at the end of the string.
  EXPECT_EQ(Utf8FromSjis("A\x82"), "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace qb

namespace qb {
namespace {

// Wide lines of every direction, width and length, cut by the picture's edges or not, cover
// exactly a round spot at each end and the pen's cross-section at every step of the line.
// The expected pixels are worked out here the plain way, spot by spot and step by step.
TEST(CanvasShapes, WideLinesCoverTheirEndsAndEveryCrossSection) {
  constexpr int kW = 30, kH = 24;
  auto disc = [](int width) {
    std::vector<std::pair<int, int>> offsets;
    const int lo = -(width / 2);
    const double r2 = (width / 2.0) * (width / 2.0);
    for (int oy = lo; oy < lo + width; ++oy)
      for (int ox = lo; ox < lo + width; ++ox) {
        const double fx = width % 2 ? ox : ox + 0.5, fy = width % 2 ? oy : oy + 0.5;
        if (fx * fx + fy * fy <= r2 + 0.01) offsets.push_back({ox, oy});
      }
    return offsets;
  };
  std::mt19937 random(7);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int n = 0; n < 400; ++n) {
    const int w = pick(2, 7);
    // Now and then a line reaching far beyond the picture, longer than any divider piece.
    const int reach = n % 4 == 0 ? 90 : 4;
    const int x0 = pick(-reach, kW + reach), y0 = pick(-reach, kH + reach);
    const int x1 = pick(-4, kW + 3), y1 = pick(-4, kH + 3);
    SCOPED_TRACE("width " + std::to_string(w) + " from " + std::to_string(x0) + "," +
                 std::to_string(y0) + " to " + std::to_string(x1) + "," + std::to_string(y1));
    std::vector<bool> expected(kW * kH, false);
    auto cover = [&](int x, int y) {
      if (x >= 0 && y >= 0 && x < kW && y < kH) expected[y * kW + x] = true;
    };
    for (auto [ox, oy] : disc(w)) {
      cover(x0 + ox, y0 + oy);
      cover(x1 + ox, y1 + oy);
    }
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const bool alongX = dx >= -dy;
    const int lo = -(w / 2);
    int x = x0, y = y0, err = dx + dy;
    for (;;) {
      for (int k = lo; k < lo + w; ++k) alongX ? cover(x, y + k) : cover(x + k, y);
      if (x == x1 && y == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += x0 < x1 ? 1 : -1;
      if (e2 <= dx) err += dx, y += y0 < y1 ? 1 : -1;
    }

    Bitmap b(kW, kH);
    Fill(b, kBackground);
    b.Canvas().Pen.Color = clWhite;
    b.Canvas().Pen.Width = w;
    b.Canvas().MoveTo(x0, y0);
    b.Canvas().LineTo(x1, y1);
    for (int py = 0; py < kH; ++py)
      for (int px = 0; px < kW; ++px)
        ASSERT_EQ(b.Pixel(px, py), expected[py * kW + px] ? clWhite : kBackground)
            << "at " << px << ", " << py;
  }
}

}  // namespace
}  // namespace qb
