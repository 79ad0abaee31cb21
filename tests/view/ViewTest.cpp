// What the picture shows over the background: the message log, the narration rows, the status
// panel and the choices panel, checked pixel by pixel on the form's own bitmaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/BlockCopy.h"
#include "shell/PictureSize.h"
#include "support/FormFixture.h"
#include "support/PictureCompare.h"

namespace qb::test {
namespace {

// A background no drawing step uses, so that every drawn pixel stands out; its channels are
// apart from each other so that an OR shows in each.
constexpr Colour kBg = 0x102040;
constexpr Colour kGrey = 0x808080;

Colour Level(int v) {
  return MakeColour(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                    static_cast<std::uint8_t>(v));
}

Bitmap Copy(const Bitmap& b) {
  Bitmap c(b.Width(), b.Height());
  BitBlt(c, 0, 0, b.Width(), b.Height(), b, 0, 0, RasterOp::Copy);
  return c;
}

Bitmap Plain(int w, int h, Colour c) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, c);
  return b;
}

// Writes text as the game's panels do: bold, in the game's face.
void Write(Bitmap& b, int x, int y, const std::string& sjis, int size, Colour colour, bool opaque) {
  Canvas& c = b.Canvas();
  c.Font.Size = size;
  c.Font.Bold = true;
  c.Font.Color = colour;
  if (opaque) {
    c.Brush.SetColor(clBlack);
  } else {
    c.Brush.SetStyle(BrushStyle::Clear);
  }
  c.TextOut(x, y, sjis);
}

int Width(const std::string& sjis, int size) {
  Bitmap b(1, 1);
  b.Canvas().Font.Size = size;
  b.Canvas().Font.Bold = true;
  return b.Canvas().TextWidth(sjis);
}

int Height(int size) {
  Bitmap b(1, 1);
  b.Canvas().Font.Size = size;
  return b.Canvas().TextHeight("A");
}

// A run on a plain background of its own, with nothing on show yet.
struct ViewFixture : FormFixture {
  ViewFixture() {
    Create();
    Bitmap plain = Plain(64, 48, kBg);
    plain.SaveToFile((Dir() / "cg" / "plain.bmp").string());
    Form().LoadBackground("plain.bmp");
    Form().Scene = 0;
  }
};

// --- Message log -------------------------------------------------------------------------------

struct LogLine {
  int kind;
  std::string text;  // UTF-8
};
struct Shown {
  std::string text;  // UTF-8
  Colour colour;
};

TEST(MessageLog, LinesPositionsAndColours) {
  struct Case {
    const char* name;
    std::vector<LogLine> pushed;  // oldest first
    std::vector<Shown> slots;     // newest first, from y = 233 down
  };
  std::vector<LogLine> thirteen;
  std::vector<Shown> twelve;
  for (int i = 1; i <= 13; ++i) thirteen.push_back({i % 9, "第" + std::to_string(i) + "行"});
  const Colour byKind[9] = {0x808080, 0xFFFF00, 0x00FF00, 0x0000FF, 0xFF00FF,
                            0xFF99FF, 0x0066CC, 0x66CCCC, 0x6666CC};
  for (int i = 13; i >= 2; --i) twelve.push_back({"第" + std::to_string(i) + "行", byKind[i % 9]});
  const std::string wide(90, 'W');

  const Case cases[] = {
      {"one colour per kind",
       {{8, "敵が攻撃"},
        {7, "ARKアップ"},
        {6, "与えた"},
        {5, "相性"},
        {4, "LV"},
        {3, "減った"},
        {2, "ITEM"},
        {1, "アップ"},
        {0, "＞『はい』を選択"}},
       {{"＞『はい』を選択", 0x808080},
        {"アップ", 0xFFFF00},
        {"ITEM", 0x00FF00},
        {"減った", 0x0000FF},
        {"LV", 0xFF00FF},
        {"相性", 0xFF99FF},
        {"与えた", 0x0066CC},
        {"ARKアップ", 0x66CCCC},
        {"敵が攻撃", 0x6666CC}}},
      {"the thirteenth line pushes the first out", thirteen, twelve},
      {"a kind outside the table keeps the colour of the line above; the top line is white",
       {{5, "桃色"}, {100, "百"}, {-1, "負"}, {3, "赤"}, {9, "九"}},
       {{"九", clWhite}, {"赤", 0x0000FF}, {"負", 0x0000FF}, {"百", 0x0000FF}, {"桃色", 0xFF99FF}}},
      {"an empty line leaves a gap",
       {{1, "前"}, {0, ""}, {2, "後"}},
       {{"後", 0x00FF00}, {"", 0}, {"前", 0xFFFF00}}},
      {"a line wider than the picture",
       {{3, "上"}, {1, wide}, {2, "下"}},
       {{"下", 0x00FF00}, {wide, 0xFFFF00}, {"上", 0x0000FF}}},
  };

  for (const Case& c : cases) {
    ViewFixture f;
    for (const LogLine& l : c.pushed) f.Form().AddLog(l.kind, S(l.text));
    f.Frames(1);
    const Bitmap& shown = f.Form().cg;

    Bitmap expected = Plain(kPictureWidth, kPictureHeight, kBg);
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      Write(expected, 2, 233 + 13 * static_cast<int>(i), S(c.slots[i].text), 9, c.slots[i].colour,
            true);
    }
    EXPECT_EQ(FirstDifference(shown, expected), "") << c.name;

    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      const int y = 233 + 13 * static_cast<int>(i);
      const std::string text = S(c.slots[i].text);
      if (text.empty()) {
        for (int x = 0; x < kPictureWidth; ++x)
          ASSERT_EQ(shown.Pixel(x, y), kBg) << c.name << ": gap at " << x;
        continue;
      }
      // The line's cell: black from x = 2, as wide as the text, the background either side.
      const int w = Width(text, 9);
      for (int row : {y, std::min(y + Height(9) - 1, 383)}) {
        EXPECT_EQ(shown.Pixel(1, row), kBg) << c.name << ", slot " << i + 1;
        EXPECT_EQ(shown.Pixel(2, row), clBlack) << c.name << ", slot " << i + 1;
        EXPECT_EQ(shown.Pixel(std::min(2 + w - 1, 511), row), clBlack)
            << c.name << ", slot " << i + 1;
        if (2 + w < kPictureWidth) {
          EXPECT_EQ(shown.Pixel(2 + w, row), kBg) << c.name << ", slot " << i + 1;
        }
      }
      int inColour = 0;
      for (int yy = y; yy < y + 13; ++yy)
        for (int x = 0; x < kPictureWidth; ++x) inColour += shown.Pixel(x, yy) == c.slots[i].colour;
      EXPECT_GT(inColour, 5) << c.name << ", slot " << i + 1;
    }
  }
}

TEST(MessageLog, TextsClearedAtARunsEndShowNothingWhateverTheirKinds) {
  ViewFixture f;
  for (int k = 0; k < 12; ++k) f.Form().AddLog(k % 9, S("行"));
  for (int i = 1; i <= 12; ++i) f.Form().LogText[i].clear();
  f.Frames(1);
  EXPECT_EQ(FirstDifference(f.Form().cg, Plain(kPictureWidth, kPictureHeight, kBg)), "");
}

// --- Narration rows ----------------------------------------------------------------------------

struct RowPlace {
  int top, strip;
};
constexpr RowPlace kRowPlace[5] = {{2, 22}, {17, 37}, {42, 40}, {62, 40}, {82, 40}};

// Where the text's glyphs fall on a row bitmap: drawn alone on black at 10 points, bold.
struct Mask {
  explicit Mask(const std::string& sjis) : bits(640, 40) {
    Write(bits, 0, 0, sjis, 10, clWhite, true);
  }
  bool operator()(int x, int y) const { return bits.Pixel(x, y) != clBlack; }
  Bitmap bits;
};

// The composed background after `passes` reveal passes of row r, when entry 7 was last restored
// from the page after pass `wipedAfter`: each pass m ORs the glyphs left of 32m in grey level
// 32 min(m, 8) - 1 into what is there.
Bitmap ExpectedReveal(const Bitmap& page, const Mask& mask, int r, int passes, int wipedAfter) {
  Bitmap e = Copy(page);
  const RowPlace p = kRowPlace[r];
  for (int y = p.top; y < p.top + p.strip; ++y)
    for (int x = 2; x < kPictureWidth; ++x) {
      if (!mask(x - 2, y - p.top)) continue;
      Colour acc = 0;
      for (int m = wipedAfter + 1; m <= passes; ++m)
        if (x - 2 < 32 * m) acc |= Level(32 * std::min(m, 8) - 1);
      e.SetPixel(x, y, page.Pixel(x, y) | acc);
    }
  return e;
}

const std::string& LongText() {
  static const std::string t =
      S("遠い町の噂を聞いた旅人は、夜明け前に宿を出て、霧の峠を越える長い道をひとりで歩き始めた。そ"
        "の先に何が待つのか誰も知らない。");
  return t;
}

TEST(NarrationRows, EachRowBitmapHoldsTheTextInItsGreyLevel) {
  ViewFixture f;
  const Mask mask(LongText());
  for (int r = 0; r < 5; ++r) {
    f.Form().SetNarration(static_cast<std::uint8_t>(r), 10, LongText());
    for (int s = 1; s <= 8; ++s) {
      const Bitmap& b = f.Form().Bitmaps[bank::NarrationRow(r, s)];
      ASSERT_EQ(b.Width(), 640);
      ASSERT_EQ(b.Height(), 40);
      Bitmap expected(640, 40);
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 640; ++x)
          expected.SetPixel(x, y, mask(x, y) ? Level(32 * s - 1) : clBlack);
      EXPECT_EQ(FirstDifference(b, expected), "") << "row " << r << ", step " << s;
    }
  }
}

TEST(NarrationRows, RevealPassByPassOnEveryRow) {
  const Mask mask(LongText());
  // The text is wider than the picture, so the last passes meet the right edge.
  bool pastEdge = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 510; x < 520; ++x) pastEdge = pastEdge || mask(x, y);
  ASSERT_TRUE(pastEdge);

  for (int r = 0; r < 5; ++r) {
    ViewFixture f;
    TForm1& form = f.Form();
    form.SetNarration(static_cast<std::uint8_t>(r), 10, LongText());
    const Bitmap page = Copy(Page(form));
    EXPECT_EQ(FirstDifference(Composed(form), page), "")
        << "row " << r << ": nothing before the first pass";
    for (int n = 1; n <= 17; ++n) {
      f.Frames(1);
      // The frame shows what the passes before it painted; its own pass shows from the next.
      ASSERT_EQ(FirstDifference(form.cg, ExpectedReveal(page, mask, r, n - 1, 0), 0, 130), "")
          << "row " << r << ", frame " << n;
      ASSERT_EQ(FirstDifference(Composed(form), ExpectedReveal(page, mask, r, n, 0), 0, 130), "")
          << "row " << r << ", pass " << n;
      EXPECT_EQ(form.NarrationStep[r], n < 17 ? n + 1 : 0) << "row " << r << ", pass " << n;
    }
    // Idle from then on: nothing more is painted.
    f.Frames(3);
    EXPECT_EQ(FirstDifference(Composed(form), ExpectedReveal(page, mask, r, 17, 0)), "")
        << "row " << r;
    // Every glyph of the visible part ends white.
    int white = 0;
    for (int y = 0; y < kRowPlace[r].strip; ++y)
      for (int x = 2; x < kPictureWidth; ++x)
        if (mask(x - 2, y)) {
          ASSERT_EQ(Composed(form).Pixel(x, kRowPlace[r].top + y), clWhite) << "row " << r;
          ++white;
        }
    EXPECT_GT(white, 500) << "row " << r;
  }
}

TEST(NarrationRows, DrawStatusDuringARevealRemovesWhatWasRevealed) {
  struct Case {
    const char* name;
    int statusAfter;  // the pass after which DrawStatus runs
  };
  for (Case c : {Case{"on the fifth pass, still grey", 5}, Case{"on the twelfth pass, white", 12},
                 Case{"after the reveal has ended", 17}}) {
    ViewFixture f;
    TForm1& form = f.Form();
    const Mask mask(LongText());
    form.Narrate(0, LongText());
    f.Frames(c.statusAfter);
    form.Player.Hp = 42;
    form.DrawStatus();
    const Bitmap page = Copy(Page(form));
    EXPECT_EQ(FirstDifference(Composed(form), page), "") << c.name;
    // The reveal goes on from the left at the brightness of each pass and ends on pass 17 all
    // the same.
    for (int n = c.statusAfter + 1; n <= 17; ++n) {
      f.Frames(1);
      ASSERT_EQ(
          FirstDifference(Composed(form), ExpectedReveal(page, mask, 0, n, c.statusAfter), 0, 30),
          "")
          << c.name << ", pass " << n;
      EXPECT_EQ(form.NarrationStep[0], n < 17 ? n + 1 : 0) << c.name << ", pass " << n;
    }
    f.Frames(2);
    EXPECT_EQ(form.NarrationStep[0], 0) << c.name;
    EXPECT_EQ(FirstDifference(Composed(form), ExpectedReveal(page, mask, 0, 17, c.statusAfter)), "")
        << c.name;
  }
}

TEST(NarrationRows, SettingRowZeroWipesEveryRowAndOtherRowsWipeNothing) {
  ViewFixture f;
  TForm1& form = f.Form();
  form.Narrate(0, S("最初の語り"));
  f.Frames(17);
  form.SetNarration(1, 10, S("二行目"));
  f.Frames(3);
  const Bitmap before = Copy(Composed(form));
  ASSERT_NE(FirstDifference(before, Page(form)), "");

  // Setting row 1 again, even with nothing to say, leaves what is painted.
  form.SetNarration(1, 10, "");
  EXPECT_EQ(FirstDifference(Composed(form), before), "");
  f.Frames(1);
  EXPECT_EQ(FirstDifference(Composed(form), before), "") << "an empty text ORs nothing";

  form.Narrate(0, S("次の語り"));
  EXPECT_EQ(FirstDifference(Composed(form), Page(form)), "");
  EXPECT_EQ(form.NarrationStep[0], 1);
  EXPECT_EQ(form.NarrationStep[1], 2) << "row 1 goes on revealing";
}

// --- Status panel ------------------------------------------------------------------------------

struct PanelCase {
  const char* name;
  void (*set)(tmy&);
  std::vector<std::pair<int, std::string>> lines;  // y and the UTF-8 text
};

const PanelCase kPanelCases[] = {
    {"a new run: every figure 0",
     [](tmy&) {},
     {{32, "Lv:0"},
      {48, "ARK:0/100"},
      {80, "HP:0"},
      {112, "攻:0"},
      {128, "知:0"},
      {144, "精:0"},
      {160, "暗:0"},
      {176, "愛:0"},
      {192, "社:0"},
      {208, "制:0"},
      {224, "音:0"},
      {240, "怪:0"},
      {256, "創:0"},
      {272, "謎:0"},
      {288, "ITEM:0個"},
      {320, "TORVAとの相性:0％"},
      {352, "距離:0Km"}}},
    {"negative and three-digit figures",
     [](tmy& p) {
       p.Lv = 15;
       p.Ark = -30;
       p.Hp = 120;
       p.Attack = -5;
       p.Intellect = 999;
       p.Spirit = -100;
       p.Darkness = 7;
       p.Love = 110;
       p.Sociability = -1;
       p.Control = 45;
       p.Musicality = 300;
       p.Weirdness = -12;
       p.Creativity = 8;
       p.Mystery = 101;
       p.ItemCount() = 12;
       p.Affinity = -8;
       p.Distance() = 105;
     },
     {{32, "Lv:15"},
      {48, "ARK:-30/250"},
      {80, "HP:120"},
      {112, "攻:-5"},
      {128, "知:999"},
      {144, "精:-100"},
      {160, "暗:7"},
      {176, "愛:110"},
      {192, "社:-1"},
      {208, "制:45"},
      {224, "音:300"},
      {240, "怪:-12"},
      {256, "創:8"},
      {272, "謎:101"},
      {288, "ITEM:12個"},
      {320, "TORVAとの相性:-8％"},
      {352, "距離:105Km"}}},
};

TEST(StatusPanel, LinesRightAlignedToThePicturesEdge) {
  // Each line's cell is one em, 16 pixels, tall: every row of it starts where the text does.
  const int rows = Height(12);
  for (const PanelCase& c : kPanelCases) {
    ViewFixture f;
    TForm1& form = f.Form();
    c.set(form.Player);
    form.DrawStatus();
    const Bitmap& page = Page(form);

    Bitmap expected = Plain(kPictureWidth, kPictureHeight, kBg);
    for (const auto& [y, text] : c.lines)
      Write(expected, kPictureWidth - Width(S(text), 12), y, S(text), 12, clWhite, true);
    EXPECT_EQ(FirstDifference(page, expected), "") << c.name;
    EXPECT_EQ(FirstDifference(Composed(form), page), "") << c.name << ": the page is copied on";

    for (const auto& [y, text] : c.lines) {
      const int w = Width(S(text), 12);
      for (int row = y; row < y + rows; ++row) {
        int left = kPictureWidth, right = -1;
        for (int x = 0; x < kPictureWidth; ++x)
          if (page.Pixel(x, row) != kBg) {
            left = std::min(left, x);
            right = x;
          }
        EXPECT_EQ(right, 511) << c.name << ": " << text << ", row " << row;
        EXPECT_EQ(left, kPictureWidth - w) << c.name << ": " << text << ", row " << row;
      }
    }
  }
}

TEST(StatusPanel, RedrawingLeavesNoTraceOfTheLastPanel) {
  // Whatever was drawn before, the panel looks as if drawn once on a fresh page.
  ViewFixture once;
  kPanelCases[0].set(once.Form().Player);
  once.Form().DrawStatus();

  struct Case {
    const char* name;
    void (*before)(tmy&);
  };
  for (Case c : {Case{"the same figures twice", [](tmy&) {}},
                 Case{"wider figures before", kPanelCases[1].set}}) {
    ViewFixture f;
    c.before(f.Form().Player);
    f.Form().DrawStatus();
    f.Form().ResetPlayer();
    f.Form().DrawStatus();
    EXPECT_EQ(FirstDifference(Page(f.Form()), Page(once.Form())), "") << c.name;
    EXPECT_EQ(FirstDifference(Composed(f.Form()), Composed(once.Form())), "") << c.name;
  }
}

// --- Text cells --------------------------------------------------------------------------------

TEST(TextCells, BackgroundShowsBetweenLogLinesAndBetweenThePanelsGroups) {
  ViewFixture f;
  TForm1& form = f.Form();
  form.DrawStatus();
  // Lines like the game's, none with a Latin descender, whose tail may reach below the cell.
  const char* const lines[] = {"＞『はい』を選択",     "攻撃力が 1アップしました",
                               "HPが 21回復しました",  "----BATTLE MODE----",
                               "LVが 2アップしました", "相性が 3％アップしました"};
  for (int i = 0; i < 12; ++i) form.AddLog(i % 9, S(lines[i % 6]));
  f.Frames(1);
  const Bitmap& shown = form.cg;

  // Log lines stand 13 pixels apart in cells 12 pixels (one 9-point em) tall: the row under
  // each cell is the background's, across the left half, which the status panel leaves alone.
  for (int i = 1; i < 12; ++i) {
    const int y = 233 + 13 * (i - 1);
    ASSERT_EQ(shown.Pixel(2, y + 11), clBlack) << "line " << i << ": the cell's last row";
    for (int x = 0; x < 256; ++x)
      ASSERT_EQ(shown.Pixel(x, y + 12), kBg) << "under line " << i << " at x " << x;
  }
  // The status panel's lines fill their 16-pixel rows; the empty rows between the groups keep
  // the background across the whole page.
  const Bitmap& page = form.Bitmaps[6];
  for (int y : {64, 96, 304, 336}) {
    ASSERT_EQ(page.Pixel(511, y - 1), clBlack) << "the line above " << y;
    ASSERT_EQ(page.Pixel(511, y + 16), clBlack) << "the line below " << y;
    for (int row = y; row < y + 16; ++row)
      for (int x = 0; x < kPictureWidth; ++x)
        ASSERT_EQ(page.Pixel(x, row), kBg) << "at " << x << ", " << row;
  }
}

// --- Choices panel -----------------------------------------------------------------------------

// The white divider pixels of the picture, each of which must lie on one of the six lines: a
// pen of width 4 around points at y = 38i - 1 or 38i covers y = 38i - 3 to 38i + 1, and from the
// first point at x = 0 to the last at x = 325 it covers x = 0 to 326.
bool OnADivider(int x, int y) {
  if (x < 0 || x > 326) return false;
  for (int i = 1; i <= 6; ++i)
    if (y >= 38 * i - 3 && y <= 38 * i + 1) return true;
  return false;
}

TEST(ChoicesPanel, BarUnderThePointersRow) {
  struct Case {
    int mouseY;
    int row;  // 0: no bar
  };
  for (Case c : {Case{37, 0}, Case{38, 1}, Case{75, 1}, Case{76, 2}, Case{227, 5}, Case{228, 0},
                 Case{383, 0}}) {
    ViewFixture f;
    TForm1& form = f.Form();
    // Empty answers: the bar is drawn all the same.
    form.AskQuestion("", "", "", "", "");
    form.cgMouseMove(200, c.mouseY);
    f.Frames(2);
    const Bitmap& shown = form.cg;
    for (int y = 0; y < kPictureHeight; ++y)
      for (int x = 0; x < kPictureWidth; ++x) {
        const Colour p = shown.Pixel(x, y);
        if (p == clWhite) {
          ASSERT_TRUE(OnADivider(x, y)) << "y " << c.mouseY << ": white at " << x << ", " << y;
        } else if (p == kGrey) {
          // The bar: the rectangle from (0, 38r) to (330, 38r + 38), its outline of width 4
          // reaching two pixels out.
          ASSERT_NE(c.row, 0) << "y " << c.mouseY << ": grey at " << x << ", " << y;
          ASSERT_TRUE(x <= 330 && y >= 38 * c.row - 2 && y <= 38 * c.row + 38)
              << "y " << c.mouseY << ": grey at " << x << ", " << y;
        } else {
          ASSERT_EQ(p, kBg) << "y " << c.mouseY << " at " << x << ", " << y;
        }
      }
    if (c.row == 0) continue;
    const int top = 38 * c.row;
    // Right of the dividers the bar shows its whole height with the outline...
    for (int y = top - 2; y <= top + 38; ++y)
      EXPECT_EQ(shown.Pixel(328, y), kGrey) << "y " << c.mouseY << ", row " << y;
    // ...and between them it fills the row from the left edge.
    for (int y = top + 2; y <= top + 34; ++y)
      for (int x : {0, 100, 329})
        EXPECT_EQ(shown.Pixel(x, y), kGrey) << "y " << c.mouseY << " at " << x << ", " << y;
  }
}

TEST(ChoicesPanel, DividerLinesShimmerWithinTheirBands) {
  ViewFixture f;
  TForm1& form = f.Form();
  form.AskQuestion(S("一"), S("二"), "", "", "");
  form.MouseY = 0;
  bool reached[7][2] = {};  // per line: its top and its bottom row seen white
  Bitmap previous;
  int changes = 0;
  for (int frame = 0; frame < 6; ++frame) {
    f.Frames(1);
    const Bitmap& shown = form.cg;
    for (int i = 1; i <= 6; ++i) {
      // Every point lies on 38i - 1 or 38i, so the row 38i - 1 is always covered.
      for (int x = 0; x <= 326; ++x)
        ASSERT_EQ(shown.Pixel(x, 38 * i - 1), clWhite) << "line " << i << ", x " << x;
      for (int x = 0; x <= 326; ++x) {
        reached[i][0] = reached[i][0] || shown.Pixel(x, 38 * i - 3) == clWhite;
        reached[i][1] = reached[i][1] || shown.Pixel(x, 38 * i + 1) == clWhite;
      }
      // Nothing white right of the lines or just outside their bands.
      for (int x = 327; x < kPictureWidth; ++x) ASSERT_NE(shown.Pixel(x, 38 * i), clWhite);
      for (int x = 0; x < kPictureWidth; ++x) {
        ASSERT_NE(shown.Pixel(x, 38 * i - 4), clWhite) << "line " << i << ", x " << x;
        ASSERT_NE(shown.Pixel(x, 38 * i + 2), clWhite) << "line " << i << ", x " << x;
      }
    }
    if (!previous.Empty() && FirstDifference(previous, shown, 30, 232) != "") ++changes;
    previous = Copy(shown);
  }
  for (int i = 1; i <= 6; ++i) {
    EXPECT_TRUE(reached[i][0] && reached[i][1]) << "line " << i << " keeps to one row";
  }
  EXPECT_EQ(changes, 5) << "the lines take new points every frame";
}

TEST(ChoicesPanel, AnswersAtTheirRowsAndAtNinePoints) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;  // UTF-8, rows 1 to 5
    bool enemy;
  };
  const Case cases[] = {
      {"five answers, one running past the picture",
       {"はい", "いいえ", "たぶん",
        "ｽﾃｨｯｸﾊﾟﾝを買いに行く、という答えは長いので右の端まで続いてしまう", "わからない"},
       false},
      {"two answers, after a frame with the enemy's 11-point line",
       {"戦う", "逃げる", "", "", ""},
       true},
  };
  for (const Case& c : cases) {
    ViewFixture f;
    TForm1& form = f.Form();
    form.AskQuestion(S(c.answers[0]), S(c.answers[1]), S(c.answers[2]), S(c.answers[3]),
                     S(c.answers[4]));
    form.MouseY = 0;
    form.EnemyPresent = c.enemy ? 1 : 0;
    f.Frames(2);
    Bitmap expected = Plain(kPictureWidth, kPictureHeight, kBg);
    for (int k = 1; k <= 5; ++k)
      Write(expected, 12, 38 * k + 13, S(c.answers[k - 1]), 9, clWhite, false);
    // The rows between the divider lines: the answers over the background, nothing else.
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(FirstDifference(form.cg, expected, 38 * k + 2, 38 * k + 35), "")
          << c.name << ", row " << k;
    }
  }
}

TEST(ChoicesPanel, NothingOfTheRowsInTheFrameAfterAPick) {
  FormFixture f;
  TForm1& form = f.Create();
  // To question 5 (two answers), as the player gets there.
  f.Random.Push(0);
  for (int i = 0; i < 3; ++i) f.Click(10, 10);
  form.Scene = 5;
  f.Random.Append({1, 1});
  f.Click(10, 10);
  ASSERT_EQ(form.AnswerMode, 1);
  form.cgMouseMove(100, 38 + 19);
  f.Frames(2);
  ASSERT_EQ(form.cg.Pixel(328, 38 + 19), kGrey) << "the bar is on show before the pick";

  f.Random.Append({1, 1, 1});
  f.Pick(1);
  ASSERT_EQ(form.AnswerMode, 0);
  ASSERT_FALSE(form.Answer[1].empty());
  const Bitmap composed = Copy(Composed(form));
  f.Frames(1);
  // Above the log the frame is the composed background as it was copied in.
  EXPECT_EQ(FirstDifference(form.cg, composed, 0, 233), "");
}

TEST(ChoicesPanel, EnemyLineAtElevenPoints) {
  struct Case {
    const char* name;
    int present, hp, attack, defence, intellect, spirit;
    std::string text;  // UTF-8; empty: no line
  };
  const Case cases[] = {
      {"negative figures", 1, -7, 12, -3, 0, 150, "HP:-7 攻:12 防:-3 知:0 精:150"},
      {"any non-zero presence", -1, 250, -40, 5, -999, 6, "HP:250 攻:-40 防:5 知:-999 精:6"},
      {"no enemy", 0, 10, 10, 10, 10, 10, ""},
  };
  for (const Case& c : cases) {
    ViewFixture f;
    TForm1& form = f.Form();
    form.EnemyPresent = c.present;
    form.EnemyHp = c.hp;
    form.EnemyAttack = c.attack;
    form.EnemyDefence = c.defence;
    form.EnemyIntellect = c.intellect;
    form.EnemySpirit = c.spirit;
    f.Frames(1);
    Bitmap expected = Plain(kPictureWidth, kPictureHeight, kBg);
    Write(expected, 2, 17, S(c.text), 11, clWhite, false);
    EXPECT_EQ(FirstDifference(form.cg, expected), "") << c.name;
  }
}

TEST(ChoicesPanel, ShimmerTakesNoDrawsFromTheGame) {
  ViewFixture f;
  f.Form().AskQuestion(S("はい"), S("いいえ"), "", "", "");
  f.Form().MouseY = 100;
  f.Random.Append({3, 1, 4, 1, 5});
  const std::size_t before = f.Random.Taken();
  f.Frames(60);
  EXPECT_EQ(f.Random.Taken(), before);
  EXPECT_EQ(f.Random.Left(), 5u);
}

}  // namespace
}  // namespace qb::test
