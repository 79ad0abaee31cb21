// The message log: twelve lines from the bottom up, each in its kind's colour on a black cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/PictureSize.h"
#include "support/PictureCompare.h"
#include "view/ViewFixture.h"

namespace qb::test {
namespace {

// One call of AddLog; kind may lie outside the colour table on purpose.
struct LogLine {
  int kind;
  std::string text;  // UTF-8
};
// What one slot of the log should show; an empty text stands for a gap, and its colour is then not
// looked at.
struct Shown {
  std::string text;  // UTF-8
  Colour colour;
};

// Each case is checked twice. The whole picture is compared with one drawn by the test's own
// helpers, then single pixels are probed for the cell's edges and the text's colour, so that a
// mistake shared by both drawings would still show.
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

  // The colour carries over from the top down, not in the order of pushing. In the case with kinds
  // outside the table, kind 9 comes first and is white, kind 3 sets 0x0000FF, kinds -1 and 100
  // below it keep that, and kind 5 takes its own.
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
    // A new form for each case, so no line or colour is left from the one before.
    ViewFixture f;
    for (const LogLine& l : c.pushed) f.Form().AddLog(l.kind, S(l.text));
    f.Frames(1);
    const Bitmap& shown = f.Form().cg;

    Bitmap expected = Plain(kPictureWidth, kPictureHeight, kBg);
    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      // Slots are 13 rows apart: slot 0 starts at row 233, slot 11 at 376.
      Write(expected, 2, 233 + 13 * static_cast<int>(i), S(c.slots[i].text), 9, c.slots[i].colour,
            true);
    }
    EXPECT_EQ(FirstDifference(shown, expected), "") << c.name;

    for (std::size_t i = 0; i < c.slots.size(); ++i) {
      const int y = 233 + 13 * static_cast<int>(i);
      const std::string text = S(c.slots[i].text);
      // An empty text still takes up its slot, but draws no black cell there.
      if (text.empty()) {
        for (int x = 0; x < kPictureWidth; ++x)
          ASSERT_EQ(shown.Pixel(x, y), kBg) << c.name << ": gap at " << x;
        continue;
      }
      // The line's cell: black from x = 2, as wide as the text, the background either side.
      const int w = Width(text, 9);
      // The cell's first and last rows. The last slot starts at 376, so its bottom is held to row
      // 383, the picture's last.
      for (int row : {y, std::min(y + Height(9) - 1, 383)}) {
        EXPECT_EQ(shown.Pixel(1, row), kBg) << c.name << ", slot " << i + 1;
        EXPECT_EQ(shown.Pixel(2, row), clBlack) << c.name << ", slot " << i + 1;
        EXPECT_EQ(shown.Pixel(std::min(2 + w - 1, 511), row), clBlack)
            << c.name << ", slot " << i + 1;
        // A line that runs past the right edge has no background after it to probe.
        if (2 + w < kPictureWidth) {
          EXPECT_EQ(shown.Pixel(2 + w, row), kBg) << c.name << ", slot " << i + 1;
        }
      }
      int inColour = 0;
      for (int yy = y; yy < y + 13; ++yy)
        for (int x = 0; x < kPictureWidth; ++x) inColour += shown.Pixel(x, yy) == c.slots[i].colour;
      // Guards against a cell that is drawn but left without its text.
      EXPECT_GT(inColour, 5) << c.name << ", slot " << i + 1;
    }
  }
}

// Only the texts are cleared; the kinds stay in the log, and none of them may leave a cell or a
// coloured pixel behind.
TEST(MessageLog, TextsClearedAtARunsEndShowNothingWhateverTheirKinds) {
  ViewFixture f;
  for (int k = 0; k < 12; ++k) f.Form().AddLog(k % 9, S("行"));
  for (int i = 1; i <= 12; ++i) f.Form().LogText[i].clear();
  f.Frames(1);
  EXPECT_EQ(FirstDifference(f.Form().cg, Plain(kPictureWidth, kPictureHeight, kBg)), "");
}

}  // namespace
}  // namespace qb::test
