// The narration rows: each row's text bitmap, and the reveal that ORs it into the composed
// background pass by pass in the grey of each pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "shell/PictureSize.h"
#include "support/PictureCompare.h"
#include "view/ViewFixture.h"

namespace qb::test {
namespace {

Colour Level(int v) {
  return MakeColour(static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                    static_cast<std::uint8_t>(v));
}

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

// A row keeps its text once, white on black in its last step's entry; the darker steps come
// from it as the reveal goes (the passes below show them), so their entries stay empty.
TEST(NarrationRows, EachRowKeepsItsTextInWhiteInItsLastStep) {
  ViewFixture f;
  const Mask mask(LongText());
  for (int r = 0; r < 5; ++r) {
    f.Form().SetNarration(static_cast<std::uint8_t>(r), 10, LongText());
    const Bitmap& b = f.Form().Bitmaps[bank::NarrationRow(r, 8)];
    ASSERT_EQ(b.Width(), 640);
    ASSERT_EQ(b.Height(), 40);
    Bitmap expected(640, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 640; ++x) expected.SetPixel(x, y, mask(x, y) ? clWhite : clBlack);
    EXPECT_EQ(FirstDifference(b, expected), "") << "row " << r;
    for (int s = 1; s < 8; ++s)
      EXPECT_TRUE(f.Form().Bitmaps[bank::NarrationRow(r, s)].Empty())
          << "row " << r << ", step " << s;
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

}  // namespace
}  // namespace qb::test
