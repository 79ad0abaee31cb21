// The keys that move the bar move the desktop's pointer with it, so that a click of the mouse
// where it was left answers the row the bar shows.
#include <gtest/gtest.h>

#include <vector>

#include "e2e/Harness.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {

// Where the X server's pointer is, in coordinates of window w (X11Pointer.cpp, apart from
// Xlib's macros).
PicturePoint X11PointerIn(Window w);

namespace {

using test::kBarMiddle;
using test::RowMiddle;

// The last line of the recording that begins with `verb`.
std::string LastLine(const fs::path& replays, const std::string& verb) {
  std::string last;
  for (const fs::path& recording : FilesEndingIn(replays, ".script")) {
    const std::string script = Slurp(recording);
    for (std::size_t at = 0; at < script.size();) {
      const std::size_t end = std::min(script.find('\n', at), script.size());
      const std::string line = script.substr(at, end - at);
      if (line.starts_with(verb + " ")) last = line;
      at = end + 1;
    }
  }
  return last;
}

class KeysAndPointer : public WindowTest {};

TEST_F(KeysAndPointer, AClickWhereUpLeftThePointerAnswersTheRowOfTheBar) {
  // Wayland lets no program put the pointer anywhere: the game leaves it where it is there.
  if (OnWayland()) GTEST_SKIP() << "no pointer warps on Wayland";
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion());
  const Window w = window_.W;
  const Rect r = window_.R;
  Shot shot = window_.Last;
  const std::vector<int> rows = RowsWithText(shot);
  ASSERT_GE(rows.size(), 2u) << "the first question has fewer than two answers";

  // The pointer below the last answer, then Up: the bar (and the pointer) on the last answer,
  // over any empty rows between; a second Up, the answer above it.
  MoveMouse(w, 60, RowMiddle(5) + 60);
  const int want = rows[rows.size() - 2];
  Key(w, "Up");
  ASSERT_TRUE(
      PollPicture(x_, r, Ms(3000), shot, [&](const Shot& s) { return BarOnRow(s, rows.back()); }))
      << "Up from below the rows did not bring the bar to the last answer, row " << rows.back();
  Key(w, "Up");
  ASSERT_TRUE(PollPicture(x_, r, Ms(3000), shot, [&](const Shot& s) { return BarOnRow(s, want); }))
      << "the second Up did not bring the bar to row " << want;
  Keep(shot, "bar-moved-by-up");
  const PicturePoint pointer = X11PointerIn(w);
  EXPECT_EQ(test::RowOf(pointer.Y), want)
      << "the pointer stayed at " << pointer.X << ", " << pointer.Y;

  // A click that does not move the mouse answers that row.
  Xdotool({"click", "1"});
  ASSERT_TRUE(PollPicture(x_, r, Ms(3000), shot, [](const Shot& s) { return !AnswersOnShow(s); }))
      << "the click answered nothing";
  x_.Close(w);
  ASSERT_TRUE(game_.WaitExit(Ms(10000))) << game_.Errors();
  const std::string at = std::to_string(kBarMiddle) + " " + std::to_string(RowMiddle(want));
  EXPECT_EQ(LastLine(game_.Dir() / "replays", "click"), "click " + at);
  // The recording has the key's move as a move of the mouse, and nothing after it.
  EXPECT_EQ(LastLine(game_.Dir() / "replays", "move"), "move " + at);
}

}  // namespace
}  // namespace qb::e2e
