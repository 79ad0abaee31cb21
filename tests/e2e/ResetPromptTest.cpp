// F1 on the start screen: the reset prompt, drawn inside the game window, played with the keys
// and the mouse as a player would.
#include <gtest/gtest.h>

#include <thread>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

constexpr int kQuestion1 = 0, kQuestion2 = 1, kQuestion3 = 2, kDone = 3;

class ResetPrompt : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(game_.Dir() / "dat" / "my.dat", "12\r\n");
    game_.Start();
    w_ = x_.WaitGameWindow(Ms(10000));
    ASSERT_NE(w_, 0u) << game_.Errors();
    const std::optional<Rect> r = x_.Geometry(w_);
    ASSERT_TRUE(r);
    r_ = *r;
    start_ = LoadPicture(game_.Dir() / "cg" / "00.bmp");
    ASSERT_TRUE(WaitForPicture(x_, r_, start_, Ms(5000)));
  }

  // Waits until the window shows box `step` of the prompt.
  ::testing::AssertionResult Shows(int step, const std::string& name) {
    const DialogBox box = ResetPromptBox(step);
    const auto deadline = Clock::now() + Ms(8000);
    Shot shot;
    do {
      shot = x_.Grab(r_);
      if (ShowsBox(shot, box)) {
        Keep(shot, name);
        return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(Ms(30));
    } while (Clock::now() < deadline);
    Keep(shot, name + "-missing");
    return ::testing::AssertionFailure() << "box " << step + 1 << " of the prompt did not show\n"
                                         << game_.Errors();
  }

  // The start picture again, with no box over it, and still so a moment later: neither a new
  // prompt nor the title.
  ::testing::AssertionResult BackOnTheStartScreen() {
    Shot shot;
    if (!WaitForPicture(x_, r_, start_, Ms(5000), &shot)) {
      Keep(shot, "not-back");
      return ::testing::AssertionFailure() << "the box did not go, or the start screen went";
    }
    std::this_thread::sleep_for(Ms(600));
    shot = x_.Grab(r_);
    if (!(shot == start_)) {
      Keep(shot, "not-still");
      return ::testing::AssertionFailure() << "something reached the game after the box closed";
    }
    return ::testing::AssertionSuccess();
  }

  void ClickButton(int step, int button) {
    const PicturePoint p = ButtonMiddle(ResetPromptBox(step), button);
    Click(w_, p.X, p.Y);
  }

  Game game_;
  Display x_;
  Window w_ = 0;
  Rect r_;
  Shot start_;
};

TEST_F(ResetPrompt, EscapeOrNoStopsItYesYesNoThenEnterResets) {
  // Escape stops the prompt at once. A click on the picture beside the box and F1, while the
  // box is open, are the box's: neither starts the game nor asks again afterwards.
  Key(w_, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "reset-question-1"));
  Click(w_, 30, 350);
  Key(w_, "F1");
  Key(w_, "Escape");
  ASSERT_TRUE(BackOnTheStartScreen());
  EXPECT_EQ(SavedCount(game_), "12");

  // A click on いいえ stops it at the first question.
  Key(w_, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "reset-question-1-again"));
  ClickButton(kQuestion1, 1);
  ASSERT_TRUE(BackOnTheStartScreen());
  EXPECT_EQ(SavedCount(game_), "12");

  // Y, Y, N: the count is reset and saved before the message says so; Enter dismisses it.
  Key(w_, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "reset-question-1-third"));
  Key(w_, "y");
  ASSERT_TRUE(Shows(kQuestion2, "reset-question-2"));
  Key(w_, "y");
  ASSERT_TRUE(Shows(kQuestion3, "reset-question-3"));
  Key(w_, "n");
  ASSERT_TRUE(Shows(kDone, "reset-done"));
  EXPECT_EQ(SavedCount(game_), "0") << "the count was not reset before the message";
  EXPECT_TRUE(fs::exists(game_.Dir() / "きろく0.txt")) << "the reset writes the record of run 0";
  Key(w_, "Return");
  ASSERT_TRUE(BackOnTheStartScreen());

  x_.Close(w_);
  const std::optional<int> code = game_.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close box\n" << game_.Errors();
  EXPECT_EQ(*code, 0) << game_.Errors();
  EXPECT_EQ(SavedCount(game_), "0");
}

TEST_F(ResetPrompt, WindowCloseDuringThePromptClosesTheGameAndKeepsTheCount) {
  Key(w_, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "close-question-1"));
  ClickButton(kQuestion1, 0);
  ASSERT_TRUE(Shows(kQuestion2, "close-question-2"));
  x_.Close(w_);
  const std::optional<int> code = game_.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close box\n" << game_.Errors();
  EXPECT_EQ(*code, 0) << game_.Errors();
  EXPECT_EQ(SavedCount(game_), "12");
}

}  // namespace
}  // namespace qb::e2e
