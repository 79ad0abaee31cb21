// A box open during a run: the frames go on behind it (the dividers shimmer) while the pointer
// and the clicks are the box's alone. The box here is the error of a save at close that cannot
// be written, the one box that can open while answers are on show.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "e2e/Harness.h"
#include "testkit/AnswerRows.h"

namespace qb::e2e {
namespace {

using test::kRowHeight;
using test::RowMiddle;
using test::RowTop;

class DialogFrameLoop : public WindowTest {};

TEST_F(DialogFrameLoop, FramesGoOnBehindAnErrorBoxAndNoInputReachesTheGame) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(window_.ToFirstQuestion());
  const Window w = window_.W;
  const Rect r = window_.R;
  Shot shot = window_.Last;
  MoveMouse(w, 160, RowMiddle(2));
  ASSERT_TRUE(PollPicture(x_, r, Ms(2000), shot, [](const Shot& s) { return BarOnRow(s, 2); }));

  // The save file cannot be replaced by a folder: the save at close fails and says so.
  fs::remove(game_.Dir() / "dat" / "my.dat");
  fs::create_directory(game_.Dir() / "dat" / "my.dat");
  x_.Close(w);
  std::optional<Rect> box;
  const bool shown = PollPicture(x_, r, Ms(5000), shot,
                                 [&](const Shot& s) { return (box = FindBox(s)).has_value(); });
  Keep(shot, "error-at-close");
  ASSERT_TRUE(shown) << "no error box\n" << game_.Errors();
  // Dividers 1 and 2 and the bar on row 2 stand above the box.
  ASSERT_GT(box->Y, RowTop(3)) << "the box covers the rows this test watches";

  // Frames go on: the shimmer changes the dividers above the box from frame to frame.
  const Rect dividers{r.X, r.Y + RowTop(1) - 4, kDividerWidth, kRowHeight + 8};
  std::vector<std::vector<std::uint8_t>> seen;  // the different pictures of the dividers
  for (int i = 0; i < 12; ++i) {
    std::vector<std::uint8_t> pixels = x_.Grab(dividers).Pixels;
    if (std::find(seen.begin(), seen.end(), pixels) == seen.end()) seen.push_back(pixels);
    std::this_thread::sleep_for(Ms(150));
  }
  EXPECT_GE(seen.size(), 4u) << "the frames stood still behind the box";

  // The pointer over row 1 and a click there are the box's: the bar stays on row 2 and no
  // answer is picked, while the frames go on drawing them.
  MoveMouse(w, 160, RowMiddle(1));
  Click(w, 160, RowMiddle(1));
  std::this_thread::sleep_for(Ms(600));
  shot = x_.Grab(r);
  EXPECT_TRUE(BarOnRow(shot, 2)) << "the pointer's move reached the game";
  EXPECT_FALSE(BarOnRow(shot, 1)) << "the pointer's move reached the game";
  EXPECT_TRUE(AnswersOnShow(shot)) << "the click reached the game";
  EXPECT_EQ(FindBox(shot), box) << "the box moved or went";

  // Enter dismisses the error; then the game closes, as it was asked to.
  Key(w, "Return");
  const std::optional<int> code = game_.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after the error\n" << game_.Errors();
  EXPECT_EQ(*code, 1) << "the close's save failed\n" << game_.Errors();
}

}  // namespace
}  // namespace qb::e2e
