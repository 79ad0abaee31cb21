// Keyboard play: which mouse action each key stands for, from where the bar and the pointer
// are, at the edges of the answer rows, and what a held key does.
#include <gtest/gtest.h>

#include "shell/KeyboardPlay.h"
#include "testkit/AnswerRows.h"

namespace qb::test {
namespace {

PointerAction MoveTo(int x, int y) { return {true, false, MouseButton::Left, {x, y}}; }
PointerAction PointAndClick(int x, int y) { return {true, true, MouseButton::Left, {x, y}}; }
PointerAction ClickAt(int x, int y, MouseButton b = MouseButton::Left) {
  return {false, true, b, {x, y}};
}
// The keys aim at the bar's middle on a row.
PointerAction MoveToRow(int k) { return MoveTo(kBarMiddle, RowMiddle(k)); }
PointerAction PickRow(int k) { return PointAndClick(kBarMiddle, RowMiddle(k)); }
const PointerAction kNothing{};
// Which rows hold a choice: a battle's five commands, a question of two answers, a question
// with a gap, and a road event or a story line, which poses none.
const ChoiceRows kAllRows{false, true, true, true, true, true};
const ChoiceRows kTwoAnswers{false, true, true, false, false, false};
const ChoiceRows kGap{false, true, false, false, true, false};
const ChoiceRows kNoRows{};

TEST(KeyboardPlay, EachKeyStandsForOneMouseAction) {
  struct Case {
    const char* what;
    int key;
    bool repeat;
    int mouseY;
    PicturePoint pointer;
    std::optional<PointerAction> action;  // none: the form's key handler gets the key
  };
  const PicturePoint somewhere{400, 300};
  // clang-format off
  const Case cases[] = {
      // 1 to 5 point at the middle of their row and click there, wherever the bar was.
      {"1",                     VK_1, false, 0,              somewhere, PickRow(1)},
      {"2",                     VK_2, false, 200,            somewhere, PickRow(2)},
      {"3",                     VK_3, false, RowMiddle(3),   somewhere, PickRow(3)},
      {"4",                     VK_4, false, 0,              somewhere, PickRow(4)},
      {"5",                     VK_5, false, 383,            somewhere, PickRow(5)},
      // The keypad's digits are the same keys.
      {"keypad 1",              VK_NUMPAD1, false, 0,              somewhere, PickRow(1)},
      {"keypad 3",              VK_NUMPAD3, false, 0,              somewhere, PickRow(3)},
      {"keypad 5",              VK_NUMPAD5, false, 0,              somewhere, PickRow(5)},
      {"keypad 5 held",         VK_NUMPAD5, true,  0,              somewhere, kNothing},
      // Up and Down: the middle of the row next to the bar's (MouseY div 38).
      {"Down from row 2",       VK_DOWN, false, RowTop(2),      somewhere, MoveToRow(3)},
      {"Down from row 2's end", VK_DOWN, false, RowTop(3) - 1,  somewhere, MoveToRow(3)},
      {"Up from row 3",         VK_UP,   false, RowTop(3),      somewhere, MoveToRow(2)},
      {"Up from row 5",         VK_UP,   false, kBelowRows - 1, somewhere, MoveToRow(4)},
      // The edges: into the rows from above and below, never past row 1 or row 5.
      {"Down from above row 1", VK_DOWN, false, RowTop(1) - 1,  somewhere, MoveToRow(1)},
      {"Up from above row 1",   VK_UP,   false, 0,              somewhere, MoveToRow(1)},
      {"Up on row 1",           VK_UP,   false, RowTop(1),      somewhere, MoveToRow(1)},
      {"Down on row 5",         VK_DOWN, false, RowTop(5),      somewhere, MoveToRow(5)},
      {"Up from below row 5",   VK_UP,   false, kBelowRows,     somewhere, MoveToRow(5)},
      {"Down from below row 5", VK_DOWN, false, 383,            somewhere, MoveToRow(5)},
      // Enter, Space and I act where the pointer was left, not where the bar is.
      {"Enter",                 VK_RETURN, false, RowMiddle(2),   somewhere, ClickAt(400, 300)},
      {"Space",                 VK_SPACE,  false, RowMiddle(2),   {7, 9},    ClickAt(7, 9)},
      {"I",                     VK_I,      false, RowMiddle(2),   somewhere, ClickAt(400, 300, MouseButton::Right)},
      // A held click key clicks once; Up and Down go on moving.
      {"1 held",                VK_1,      true, 0,              somewhere, kNothing},
      {"Enter held",            VK_RETURN, true, RowMiddle(2),   somewhere, kNothing},
      {"Space held",            VK_SPACE,  true, RowMiddle(2),   somewhere, kNothing},
      {"I held",                VK_I,      true, RowMiddle(2),   somewhere, kNothing},
      {"Down held",             VK_DOWN,   true, RowTop(2),      somewhere, MoveToRow(3)},
      {"Up held",               VK_UP,     true, RowTop(2),      somewhere, MoveToRow(1)},
      // Keys of no keyboard play go to the form's key handler, F1 among them.
      {"F1",                    VK_F1,     false, RowMiddle(2),   somewhere, std::nullopt},
      {"6",                     0x36,      false, RowMiddle(2),   somewhere, std::nullopt},
      {"0",                     0x30,      false, RowMiddle(2),   somewhere, std::nullopt},
      {"keypad 6",              0x66,      false, RowMiddle(2),   somewhere, std::nullopt},
      {"Left",                  0x25,      false, RowMiddle(2),   somewhere, std::nullopt},
      {"J",                     0x4A,      false, RowMiddle(2),   somewhere, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PointerAction> got =
        KeyboardAction(c.key, c.repeat, c.mouseY, c.pointer, kAllRows);
    ASSERT_EQ(got.has_value(), c.action.has_value());
    if (!got) continue;
    EXPECT_EQ(got->Moves, c.action->Moves);
    EXPECT_EQ(got->Clicks, c.action->Clicks);
    if (got->Clicks) {
      EXPECT_EQ(got->Button, c.action->Button);
    }
    if (got->Moves || got->Clicks) {
      EXPECT_EQ(got->At.X, c.action->At.X);
      EXPECT_EQ(got->At.Y, c.action->At.Y);
    }
  }
}

// A controller plays through the keys: each press is the key it stands for, and so the mouse
// action of that key.
TEST(KeyboardPlay, EachPadPressIsTheKeyItStandsFor) {
  const std::pair<PadButton, int> cases[] = {
      {PadButton::Up, VK_UP},        {PadButton::Down, VK_DOWN}, {PadButton::South, VK_RETURN},
      {PadButton::Start, VK_RETURN}, {PadButton::West, VK_I},    {PadButton::Back, VK_F1},
      {PadButton::East, 0},          {PadButton::North, 0},      {PadButton::Left, 0},
      {PadButton::Right, 0},         {PadButton::Guide, 0},      {PadButton::LeftShoulder, 0},
      {PadButton::RightShoulder, 0}, {PadButton::LeftStick, 0},  {PadButton::RightStick, 0},
      {PadButton::Other, 0},
  };
  for (const auto& [button, key] : cases) EXPECT_EQ(PadKey(button), key) << int(button);
  // Held: the D-pad's repeats move the bar on, a held south clicks no more.
  const PicturePoint pointer{100, 60};
  EXPECT_EQ(KeyboardAction(PadKey(PadButton::Down), true, RowTop(2), pointer, kAllRows),
            MoveToRow(3));
  EXPECT_EQ(KeyboardAction(PadKey(PadButton::South), false, RowTop(2), pointer, kAllRows),
            ClickAt(100, 60));
  EXPECT_EQ(KeyboardAction(PadKey(PadButton::South), true, RowTop(2), pointer, kAllRows), kNothing);
  EXPECT_EQ(KeyboardAction(PadKey(PadButton::West), false, RowTop(2), pointer, kAllRows),
            ClickAt(100, 60, MouseButton::Right));
}

// Up and Down go only to rows a click would pick something on, however the bar got where it
// is (the mouse may have left it on an empty row).
TEST(KeyboardPlay, UpAndDownStepOverRowsThatHoldNoChoice) {
  struct Case {
    const char* what;
    const ChoiceRows* rows;
    int key;
    int mouseY;
    int row;  // where the pointer goes; 0: it stays
  };
  const int row1 = RowMiddle(1), row2 = RowMiddle(2), row4 = RowMiddle(4), row5 = RowMiddle(5);
  const int below = 300, above = 10;
  // clang-format off
  const Case cases[] = {
      {"two answers: Down from row 1",      &kTwoAnswers, VK_DOWN, row1,  2},
      {"two answers: Down on row 2",        &kTwoAnswers, VK_DOWN, row2,  2},
      {"two answers: Down from empty row 4", &kTwoAnswers, VK_DOWN, row4, 2},
      {"two answers: Up from empty row 5",  &kTwoAnswers, VK_UP,   row5,  2},
      {"two answers: Up from below",        &kTwoAnswers, VK_UP,   below, 2},
      {"two answers: Down from below",      &kTwoAnswers, VK_DOWN, below, 2},
      {"two answers: Down from above",      &kTwoAnswers, VK_DOWN, above, 1},
      {"two answers: Up on row 1",          &kTwoAnswers, VK_UP,   row1,  1},
      {"a gap: Down from row 1",            &kGap,        VK_DOWN, row1,  4},
      {"a gap: Up from row 4",              &kGap,        VK_UP,   row4,  1},
      {"a gap: Up from row 5",              &kGap,        VK_UP,   row5,  4},
      {"a battle: Down from row 1",         &kAllRows,    VK_DOWN, row1,  2},
      {"a battle: Up from row 5",           &kAllRows,    VK_UP,   row5,  4},
      {"a road event: Down",                &kNoRows,     VK_DOWN, row2,  0},
      {"a road event: Up from below",       &kNoRows,     VK_UP,   below, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PointerAction> got =
        KeyboardAction(c.key, false, c.mouseY, {400, 300}, *c.rows);
    ASSERT_TRUE(got.has_value()) << "the key went to the form";
    EXPECT_FALSE(got->Clicks);
    EXPECT_EQ(got->Moves, c.row != 0);
    if (c.row != 0) {
      EXPECT_EQ(got->At, (PicturePoint{kBarMiddle, RowMiddle(c.row)}));
    }
  }
}

}  // namespace
}  // namespace qb::test
