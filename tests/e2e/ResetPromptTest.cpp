// F1 on the start screen: the three questions of the reset prompt answered by clicking their
// buttons, then the completion message.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

struct Box {
  Window Id = 0;
  Rect Where;
  Shot Picture;
};

struct Button {
  int X, Y;  // the middle, in the box's coordinates
};

// The buttons of a message box, left to right: the blocks of the one colour that fills them,
// found in the lower half of the box, where its buttons are.
std::vector<Button> FindButtons(const Shot& box) {
  const Rgb background = box.At(1, 1);
  std::map<std::uint32_t, int> counts;
  auto key = [](Rgb c) { return static_cast<std::uint32_t>((c.R << 16) | (c.G << 8) | c.B); };
  for (int y = box.Height / 2; y < box.Height; ++y)
    for (int x = 0; x < box.Width; ++x)
      if (!(box.At(x, y) == background)) ++counts[key(box.At(x, y))];
  if (counts.empty()) return {};
  std::uint32_t face = 0;
  int most = 0;
  for (auto [colour, n] : counts)
    if (n > most) face = colour, most = n;

  std::vector<Button> buttons;
  int runStart = -1;
  for (int x = 0; x <= box.Width; ++x) {
    int n = 0;
    int top = box.Height, bottom = -1;
    if (x < box.Width)
      for (int y = box.Height / 2; y < box.Height; ++y)
        if (key(box.At(x, y)) == face) ++n;
    if (n >= 8 && runStart < 0) runStart = x;
    if ((n < 8 || x == box.Width) && runStart >= 0) {
      if (x - runStart >= 12) {
        for (int u = runStart; u < x; ++u)
          for (int y = box.Height / 2; y < box.Height; ++y)
            if (key(box.At(u, y)) == face) top = std::min(top, y), bottom = std::max(bottom, y);
        buttons.push_back({(runStart + x - 1) / 2, (top + bottom) / 2});
      }
      runStart = -1;
    }
  }
  return buttons;
}

// Waits for a message box that is not `previous`: a new box may reuse the old one's window
// id, so a box is told from the last by its size and its text, the upper half of it. The box
// is taken once it has drawn its buttons and holds still.
std::optional<Box> NextBox(Display& x, Window game, const Box* previous, Ms limit) {
  const auto deadline = Clock::now() + limit;
  auto upperHalf = [](const Shot& s) { return s.Crop(0, 0, s.Width, s.Height / 2); };
  std::optional<Box> candidate;
  while (Clock::now() < deadline) {
    std::this_thread::sleep_for(Ms(30));
    std::optional<Window> d = x.Dialog(game);
    if (!d) continue;
    std::optional<Rect> where = x.Geometry(*d);
    if (!where || where->W < 20 || where->H < 20) continue;
    Box box{*d, *where, x.Grab(*where)};
    if (previous && box.Where == previous->Where &&
        upperHalf(box.Picture) == upperHalf(previous->Picture)) {
      continue;  // still the box just answered
    }
    if (candidate && candidate->Where == box.Where && candidate->Picture == box.Picture &&
        !FindButtons(box.Picture).empty()) {
      return box;
    }
    candidate = std::move(box);
  }
  return std::nullopt;
}

TEST(ResetPrompt, F1ThenYesYesNoResetsTheCountAndSaysSo) {
  Game game;
  WriteFile(game.Dir() / "dat" / "my.dat", "12\r\n");
  game.Start();
  Display x;
  const Window w = x.WaitGameWindow(Ms(10000));
  ASSERT_NE(w, 0u) << game.Errors();
  const std::optional<Rect> r = x.Geometry(w);
  ASSERT_TRUE(r);
  ASSERT_TRUE(WaitForPicture(x, *r, LoadPicture(game.Dir() / "cg" / "00.bmp"), Ms(5000)));

  Key(w, "F1");
  std::optional<Box> box;
  const int answers[] = {0, 0, 1};  // はい, はい, いいえ: buttons left to right
  for (int question = 0; question < 3; ++question) {
    std::optional<Box> next = NextBox(x, w, box ? &*box : nullptr, Ms(8000));
    ASSERT_TRUE(next) << "question " << question + 1 << " of the reset prompt did not show\n"
                      << game.Errors();
    box = std::move(next);
    Keep(box->Picture, "reset-question-" + std::to_string(question + 1));
    // The box stands over the game window, not off to one side of it.
    std::this_thread::sleep_for(Ms(300));
    if (std::optional<Rect> at = x.Geometry(box->Id)) {
      EXPECT_GE(at->X, r->X) << "question " << question + 1;
      EXPECT_GE(at->Y, r->Y) << "question " << question + 1;
      EXPECT_LE(at->X + at->W, r->X + r->W) << "question " << question + 1;
      EXPECT_LE(at->Y + at->H, r->Y + r->H) << "question " << question + 1;
    }
    const std::vector<Button> buttons = FindButtons(box->Picture);
    ASSERT_EQ(buttons.size(), 2u) << "question " << question + 1 << " is not a yes/no box";
    Click(box->Id, buttons[answers[question]].X, buttons[answers[question]].Y);
  }

  std::optional<Box> done = NextBox(x, w, &*box, Ms(8000));
  ASSERT_TRUE(done) << "no message after the reset\n" << game.Errors();
  Keep(done->Picture, "reset-done");
  const std::vector<Button> ok = FindButtons(done->Picture);
  ASSERT_EQ(ok.size(), 1u) << "the completion message is not a plain message box";
  EXPECT_EQ(SavedCount(game), "0") << "the count was not reset before the message";
  EXPECT_TRUE(fs::exists(game.Dir() / "きろく0.txt")) << "the reset writes the record of run 0";
  Click(done->Id, ok[0].X, ok[0].Y);

  const auto deadline = Clock::now() + Ms(5000);
  while (x.Dialog(w) && Clock::now() < deadline) std::this_thread::sleep_for(Ms(30));
  EXPECT_FALSE(x.Dialog(w)) << "the message stayed open";

  x.Close(w);
  const std::optional<int> code = game.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close box\n" << game.Errors();
  EXPECT_EQ(*code, 0) << game.Errors();
  EXPECT_EQ(SavedCount(game), "0");
}

}  // namespace
}  // namespace qb::e2e
