// The text cells of the message log and the status panel, drawn together: the background shows
// in the gaps between them.
#include <gtest/gtest.h>

#include "shell/PictureSize.h"
#include "view/ViewFixture.h"

namespace qb::test {
namespace {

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

}  // namespace
}  // namespace qb::test
