// F1 on the start screen: the reset prompt, drawn inside the game window, played with the keys
// and the mouse as a player would.
#include <gtest/gtest.h>

#include <thread>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

constexpr int kQuestion1 = 0, kQuestion2 = 1, kQuestion3 = 2, kDone = 3;

class ResetPrompt : public WindowTest {
 protected:
  void SetUp() override {
    WriteFile(game_.Dir() / "dat" / "my.dat", "12\r\n");
    ASSERT_TRUE(Open());
    ASSERT_TRUE(window_.AtStart());
    start_ = window_.Last;
  }

  // Waits until the window shows box `step` of the prompt.
  ::testing::AssertionResult Shows(int step, const std::string& name) {
    const DialogBox box = ResetPromptBox(step);
    const auto deadline = Clock::now() + Ms(8000);
    Shot shot;
    do {
      shot = x_.Grab(window_.R);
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
    if (!WaitForPicture(x_, window_.R, start_, Ms(5000), &shot)) {
      Keep(shot, "not-back");
      return ::testing::AssertionFailure() << "the box did not go, or the start screen went";
    }
    std::this_thread::sleep_for(Ms(600));
    shot = x_.Grab(window_.R);
    if (!(shot == start_)) {
      Keep(shot, "not-still");
      return ::testing::AssertionFailure() << "something reached the game after the box closed";
    }
    return ::testing::AssertionSuccess();
  }

  void ClickButton(int step, int button) {
    const PicturePoint p = ButtonMiddle(ResetPromptBox(step), button);
    Click(window_.W, p.X, p.Y);
  }

  Shot start_;
};

TEST_F(ResetPrompt, EscapeOrNoStopsItYesYesNoThenEnterResets) {
  // Escape stops the prompt at once. A click on the picture beside the box and F1, while the
  // box is open, are the box's: neither starts the game nor asks again afterwards.
  Key(window_.W, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "reset-question-1"));
  Click(window_.W, 30, 350);
  Key(window_.W, "F1");
  Key(window_.W, "Escape");
  ASSERT_TRUE(BackOnTheStartScreen());
  EXPECT_EQ(SavedCount(game_), "12");

  // A click on いいえ stops it at the first question.
  Key(window_.W, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "reset-question-1-again"));
  ClickButton(kQuestion1, 1);
  ASSERT_TRUE(BackOnTheStartScreen());
  EXPECT_EQ(SavedCount(game_), "12");

  // Y, Y, N: the count is reset and saved before the message says so; Enter dismisses it.
  Key(window_.W, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "reset-question-1-third"));
  Key(window_.W, "y");
  ASSERT_TRUE(Shows(kQuestion2, "reset-question-2"));
  Key(window_.W, "y");
  ASSERT_TRUE(Shows(kQuestion3, "reset-question-3"));
  Key(window_.W, "n");
  ASSERT_TRUE(Shows(kDone, "reset-done"));
  EXPECT_EQ(SavedCount(game_), "0") << "the count was not reset before the message";
  EXPECT_TRUE(fs::exists(game_.Dir() / "きろく0.txt")) << "the reset writes the record of run 0";
  Key(window_.W, "Return");
  ASSERT_TRUE(BackOnTheStartScreen());

  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());
  EXPECT_EQ(SavedCount(game_), "0");
}

TEST_F(ResetPrompt, WindowCloseDuringThePromptClosesTheGameAndKeepsTheCount) {
  Key(window_.W, "F1");
  ASSERT_TRUE(Shows(kQuestion1, "close-question-1"));
  ClickButton(kQuestion1, 0);
  ASSERT_TRUE(Shows(kQuestion2, "close-question-2"));
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());
  EXPECT_EQ(SavedCount(game_), "12");
}

}  // namespace
}  // namespace qb::e2e
