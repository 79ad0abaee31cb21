// The game in a real window: the start picture, one click to the title, the close box; and
// the game without a display.
#include <gtest/gtest.h>

#include "e2e/Harness.h"
#include "shell/PictureSize.h"

namespace qb::e2e {
namespace {

class StartAndTitle : public WindowTest {};

TEST_F(StartAndTitle, StartPictureThenTitleThenCloseBoxEndsTheGameCleanly) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(window_.R.W, kPictureWidth);
  EXPECT_EQ(window_.R.H, kPictureHeight);
  // The desktop finds the window's menu entry and icon by this name.
  const std::string name = x_.Class(window_.W);
  EXPECT_TRUE(fs::exists(fs::path(QB_SOURCE_DIR) / "assets" / (name + ".desktop")))
      << "the window's class \"" << name << "\" names no menu entry in assets/";

  EXPECT_TRUE(window_.AtStart());
  Keep(window_.Last, "start");
  EXPECT_TRUE(window_.ToTitle());
  Keep(window_.Last, "title");
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  // No run was started: the count of runs is as it was and no play record was written.
  EXPECT_EQ(SavedCount(game_), "0");
  for (const auto& entry : fs::directory_iterator(game_.Dir()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("きろく"))
        << "a play record was written: " << entry.path();
}

// Without a desktop to open the window on, the game says so and ends at once, instead of
// running unseen.
TEST_F(StartAndTitle, WithoutADisplayTheGameSaysWhyAndEnds) {
  game_.Start({"DISPLAY", "WAYLAND_DISPLAY"});
  const std::optional<int> code = game_.WaitExit(Ms(5000));
  ASSERT_TRUE(code) << "the game was still running after 5 s\n" << game_.Errors();
  EXPECT_EQ(*code, 1);
  EXPECT_TRUE(game_.Errors().starts_with("qb: cannot open the window: ")) << game_.Errors();
}

}  // namespace
}  // namespace qb::e2e
