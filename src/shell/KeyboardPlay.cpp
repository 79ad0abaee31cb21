#include "shell/KeyboardPlay.h"

#include <algorithm>

namespace qb {
namespace {

enum class Does { PointAndClick, RowAbove, RowBelow, ClickHere, RightClickHere };

struct KeyPlay {
  int Key;
  Does What;
  int Row;  // for PointAndClick
};

// clang-format off
constexpr KeyPlay kKeys[] = {
    {VK_1, Does::PointAndClick, 1},  {VK_2, Does::PointAndClick, 2},
    {VK_3, Does::PointAndClick, 3},  {VK_4, Does::PointAndClick, 4},
    {VK_5, Does::PointAndClick, 5},
    {VK_NUMPAD1, Does::PointAndClick, 1}, {VK_NUMPAD2, Does::PointAndClick, 2},
    {VK_NUMPAD3, Does::PointAndClick, 3}, {VK_NUMPAD4, Does::PointAndClick, 4},
    {VK_NUMPAD5, Does::PointAndClick, 5},
    {VK_UP, Does::RowAbove, 0},      {VK_DOWN, Does::RowBelow, 0},
    {VK_RETURN, Does::ClickHere, 0}, {VK_SPACE, Does::ClickHere, 0},
    {VK_I, Does::RightClickHere, 0},
};
// clang-format on

// The row Up (step -1) or Down (step 1) takes the bar to from row `bar` (any number: off the
// rows too); 0 when no row holds a choice.
int NextChoiceRow(int bar, int step, const ChoiceRows& rows) {
  for (int r = bar + step; r >= 1 && r <= kAnswerRows; r += step) {
    if (rows[static_cast<std::size_t>(r)]) return r;
  }
  // Nothing further that way: the nearest choice back the other way, the one at the end.
  for (int r = step > 0 ? kAnswerRows : 1; r >= 1 && r <= kAnswerRows; r -= step) {
    if (rows[static_cast<std::size_t>(r)]) return r;
  }
  return 0;
}

}  // namespace

std::optional<PointerAction> KeyboardAction(int key, bool repeat, int mouseY, PicturePoint pointer,
                                            const ChoiceRows& rows) {
  const KeyPlay* play = nullptr;
  for (const KeyPlay& k : kKeys)
    if (k.Key == key) play = &k;
  if (!play) return std::nullopt;

  PointerAction a;
  const bool moves = play->What == Does::RowAbove || play->What == Does::RowBelow;
  // A held key repeats many times a second: through a click key it would answer question
  // after question unseen.
  if (repeat && !moves) return a;
  switch (play->What) {
    case Does::PointAndClick:
      a.Moves = a.Clicks = true;
      a.At = AnswerRowMiddle(play->Row);
      break;
    case Does::RowAbove:
    case Does::RowBelow: {
      // Integer division, as the bar's own row is counted.
      const int bar = mouseY / kAnswerRowHeight;
      const int step = play->What == Does::RowAbove ? -1 : 1;
      if (const int row = NextChoiceRow(std::clamp(bar, 0, kAnswerRows + 1), step, rows)) {
        a.Moves = true;
        a.At = AnswerRowMiddle(row);
      }
      break;
    }
    case Does::ClickHere:
      a.Clicks = true;
      a.At = pointer;
      break;
    case Does::RightClickHere:
      a.Clicks = true;
      a.Button = MouseButton::Right;
      a.At = pointer;
      break;
  }
  return a;
}

namespace {

// Beside the keys' table: a controller's press is played as a key.
struct PadPlay {
  PadButton Button;
  int Key;
};

constexpr PadPlay kPadKeys[] = {
    {PadButton::Up, VK_UP},        {PadButton::Down, VK_DOWN}, {PadButton::South, VK_RETURN},
    {PadButton::Start, VK_RETURN}, {PadButton::West, VK_I},    {PadButton::Back, VK_F1},
};

}  // namespace

int PadKey(PadButton button) {
  for (const PadPlay& p : kPadKeys)
    if (p.Button == button) return p.Key;
  return 0;
}

}  // namespace qb
