/*
 * Brings a running game's window to a wanted point, checking the screen after each move. W, R and
 * Last carry the state between steps: Find fills W and R, and the later steps send input to W,
 * watch the screen at R and leave the picture they judged in Last. A step raises or resets stage_
 * only once it has succeeded, so a failed one is tried again by the next call that needs it. The
 * comparisons with stage_ rely on the enumerators being declared in the order of play.
 */
#include "e2e/WindowTest.h"

#include <optional>

#include "e2e/AnswerPanel.h"
#include "e2e/Boxes.h"

namespace qb::e2e {

namespace {

// Where a player clicks to go on: below the answer rows, on no button.
constexpr PicturePoint kOnward{10, 300};
// Clicks enough from the title through the run's opening and its greeting, with room to spare.
constexpr int kMostClicksToAQuestion = 8;

}  // namespace

::testing::AssertionResult GameWindow::Find() {
  W = x_.WaitGameWindow(Ms(10000));
  if (!W)
    return ::testing::AssertionFailure() << "no window named Q.B. appeared\n"
                                         << game_.Errors() << game_.WhereItWaits();
  const std::optional<Rect> r = x_.Geometry(W);
  if (!r)
    return ::testing::AssertionFailure() << "the window " << W << " has no place on the screen";
  // Read once and not refreshed by later steps, so the window must stay where it is.
  R = *r;
  stage_ = Stage::Found;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameWindow::AtStart() {
  if (stage_ < Stage::Found)
    if (::testing::AssertionResult found = Find(); !found) return found;
  const Shot start = LoadPicture(game_.Dir() / "cg" / "00.bmp");
  if (!WaitForPicture(x_, R, start, Ms(5000), &Last))
    return ::testing::AssertionFailure()
           << Differences(Last, start) << " pixels differ from cg/00.bmp\n"
           << game_.Errors();
  // This can also lower the stage: after a return to the start picture, ToTitle has to click
  // again.
  stage_ = Stage::AtStart;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameWindow::ToTitle() {
  if (stage_ < Stage::AtStart)
    if (::testing::AssertionResult start = AtStart(); !start) return start;
  x_.Click(W, kOnward.X, kOnward.Y);
  const Shot title = Enlarged(LoadPicture(game_.Dir() / "cg" / "title.bmp"), 8);
  if (!WaitForPicture(x_, R, title, Ms(3000), &Last))
    return ::testing::AssertionFailure()
           << Differences(Last, title) << " pixels differ from cg/title.bmp enlarged eight times";
  stage_ = Stage::AtTitle;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameWindow::ToFirstQuestion() {
  if (stage_ < Stage::AtTitle)
    if (::testing::AssertionResult title = ToTitle(); !title) return title;
  // Each click once the last one has shown.
  for (int click = 0; click < kMostClicksToAQuestion && !AnswersOnShow(Last); ++click) {
    x_.Click(W, kOnward.X, kOnward.Y);
    // Last goes in as the picture before the click and comes out as the one after it, which the
    // loop's condition then tests.
    Last = NextFrame(x_, R, Last);
  }
  // The loop may also stop at its click limit, so the answers get three more seconds to appear.
  if (!PollPicture(x_, R, Ms(3000), Last, AnswersOnShow))
    return ::testing::AssertionFailure() << "the first question did not come\n" << game_.Errors();
  stage_ = Stage::AtQuestion;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult GameWindow::ResetFromTheKeys() {
  if (stage_ < Stage::AtStart)
    if (::testing::AssertionResult start = AtStart(); !start) return start;
  x_.Key(W, "F1");
  for (int step = 0; step < 4; ++step) {
    const DialogBox box = ResetPromptBox(step);
    // Each key waits for its own box, so it cannot answer the one before.
    if (!PollPicture(x_, R, Ms(8000), Last, [&](const Shot& s) { return ShowsBox(s, box); }))
      return ::testing::AssertionFailure()
             << "box " << step + 1 << " of the reset prompt did not show\n"
             << game_.Errors();
    x_.Key(W, step < 2 ? "y" : step == 2 ? "n" : "Return");
  }
  if (::testing::AssertionResult start = AtStart(); !start)
    return ::testing::AssertionFailure() << "the prompt did not go: " << start.message();
  return ::testing::AssertionSuccess();
}

// A fatal assertion returns from this function only; a caller that must stop too wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void GameWindow::CloseAndExpectCleanExit() {
  x_.Close(W);
  const std::optional<int> code = game_.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close\n" << game_.Errors();
  EXPECT_EQ(*code, 0) << game_.Errors();
}

}  // namespace qb::e2e
