// The choices panel: the shimmering divider lines, the grey bar under the pointer's row, the
// answers in their rows and the enemy's line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/PictureSize.h"
#include "support/PictureCompare.h"
#include "testkit/AnswerRows.h"
#include "view/ViewFixture.h"

namespace qb::test {
namespace {

constexpr Colour kGrey = 0x808080;
// The divider lines: one above each answer row and one under the last.
constexpr int kDividerLines = kRowCount + 1;
constexpr int kDividerEnd = 326;
// A column inside the bar that no divider reaches.
constexpr int kRightOfDividers = 328;

// The white divider pixels of the picture, each of which must lie on one of the six lines: a
// pen of width 4 around points at y = 38i - 1 or 38i covers y = 38i - 3 to 38i + 1, and from the
// first point at x = 0 to the last at x = 325 it covers x = 0 to 326.
bool OnADivider(int x, int y) {
  if (x < 0 || x > kDividerEnd) return false;
  for (int i = 1; i <= kDividerLines; ++i)
    if (y >= RowTop(i) - 3 && y <= RowTop(i) + 1) return true;
  return false;
}

TEST(ChoicesPanel, BarUnderThePointersRow) {
  struct Case {
    int mouseY;
    int row;  // 0: no bar
  };
  for (Case c : {Case{RowTop(1) - 1, 0}, Case{RowTop(1), 1}, Case{RowTop(2) - 1, 1},
                 Case{RowTop(2), 2}, Case{kBelowRows - 1, 5}, Case{kBelowRows, 0}, Case{383, 0}}) {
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
          ASSERT_TRUE(x <= kBarWidth && y >= RowTop(c.row) - 2 && y <= RowTop(c.row) + kRowHeight)
              << "y " << c.mouseY << ": grey at " << x << ", " << y;
        } else {
          ASSERT_EQ(p, kBg) << "y " << c.mouseY << " at " << x << ", " << y;
        }
      }
    if (c.row == 0) continue;
    const int top = RowTop(c.row);
    // Right of the dividers the bar shows its whole height with the outline...
    for (int y = top - 2; y <= top + kRowHeight; ++y)
      EXPECT_EQ(shown.Pixel(kRightOfDividers, y), kGrey) << "y " << c.mouseY << ", row " << y;
    // ...and between them it fills the row from the left edge.
    for (int y = top + 2; y <= top + 34; ++y)
      for (int x : {0, 100, kBarWidth - 1})
        EXPECT_EQ(shown.Pixel(x, y), kGrey) << "y " << c.mouseY << " at " << x << ", " << y;
  }
}

TEST(ChoicesPanel, DividerLinesShimmerWithinTheirBands) {
  ViewFixture f;
  TForm1& form = f.Form();
  form.AskQuestion(S("一"), S("二"), "", "", "");
  form.MouseY = 0;
  bool reached[kDividerLines + 1][2] = {};  // per line: its top and its bottom row seen white
  Bitmap previous;
  int changes = 0;
  for (int frame = 0; frame < 6; ++frame) {
    f.Frames(1);
    const Bitmap& shown = form.cg;
    for (int i = 1; i <= kDividerLines; ++i) {
      // Every point lies on 38i - 1 or 38i, so the row 38i - 1 is always covered.
      for (int x = 0; x <= kDividerEnd; ++x)
        ASSERT_EQ(shown.Pixel(x, RowTop(i) - 1), clWhite) << "line " << i << ", x " << x;
      for (int x = 0; x <= kDividerEnd; ++x) {
        reached[i][0] = reached[i][0] || shown.Pixel(x, RowTop(i) - 3) == clWhite;
        reached[i][1] = reached[i][1] || shown.Pixel(x, RowTop(i) + 1) == clWhite;
      }
      // Nothing white right of the lines or just outside their bands.
      for (int x = kDividerEnd + 1; x < kPictureWidth; ++x)
        ASSERT_NE(shown.Pixel(x, RowTop(i)), clWhite);
      for (int x = 0; x < kPictureWidth; ++x) {
        ASSERT_NE(shown.Pixel(x, RowTop(i) - 4), clWhite) << "line " << i << ", x " << x;
        ASSERT_NE(shown.Pixel(x, RowTop(i) + 2), clWhite) << "line " << i << ", x " << x;
      }
    }
    if (!previous.Empty() && FirstDifference(previous, shown, 30, 232) != "") ++changes;
    previous = Copy(shown);
  }
  for (int i = 1; i <= kDividerLines; ++i) {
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
    for (int k = 1; k <= kRowCount; ++k)
      Write(expected, 12, RowTop(k) + 13, S(c.answers[k - 1]), 9, clWhite, false);
    // The rows between the divider lines: the answers over the background, nothing else.
    for (int k = 1; k <= kRowCount; ++k) {
      EXPECT_EQ(FirstDifference(form.cg, expected, RowTop(k) + 2, RowTop(k) + 35), "")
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
  form.cgMouseMove(100, RowMiddle(1));
  f.Frames(2);
  ASSERT_EQ(form.cg.Pixel(kRightOfDividers, RowMiddle(1)), kGrey)
      << "the bar is on show before the pick";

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
