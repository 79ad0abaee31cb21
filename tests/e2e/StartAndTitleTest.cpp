// The game in a real window: the start picture, one click to the title, the close box; and
// the game without a display.
#include <gtest/gtest.h>

#include "e2e/Harness.h"
#include "shell/PictureSize.h"

namespace qb::e2e {
namespace {

TEST(StartAndTitle, StartPictureThenTitleThenCloseBoxEndsTheGameCleanly) {
  Game game;
  game.Start();
  Display x;
  const Window w = x.WaitGameWindow(Ms(10000));
  ASSERT_NE(w, 0u) << "no window named Q.B. appeared\n" << game.Errors();
  const std::optional<Rect> r = x.Geometry(w);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->W, kPictureWidth);
  EXPECT_EQ(r->H, kPictureHeight);
  // The desktop finds the window's menu entry and icon by this name.
  EXPECT_TRUE(fs::exists(fs::path(QB_SOURCE_DIR) / "assets" / (x.Class(w) + ".desktop")))
      << "the window's class \"" << x.Class(w) << "\" names no menu entry in assets/";

  Shot shot;
  const Shot start = LoadPicture(game.Dir() / "cg" / "00.bmp");
  EXPECT_TRUE(WaitForPicture(x, *r, start, Ms(5000), &shot))
      << Differences(shot, start) << " pixels differ from cg/00.bmp";
  Keep(shot, "start");

  Click(w, 256, 300);
  const Shot title = Enlarged(LoadPicture(game.Dir() / "cg" / "title.bmp"), 8);
  EXPECT_TRUE(WaitForPicture(x, *r, title, Ms(3000), &shot))
      << Differences(shot, title) << " pixels differ from cg/title.bmp enlarged eight times";
  Keep(shot, "title");

  x.Close(w);
  const std::optional<int> code = game.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close box\n" << game.Errors();
  EXPECT_EQ(*code, 0) << game.Errors();

  // No run was started: the count of runs is as it was and no play record was written.
  EXPECT_EQ(SavedCount(game), "0");
  for (const auto& entry : fs::directory_iterator(game.Dir()))
    EXPECT_FALSE(entry.path().filename().string().starts_with("きろく"))
        << "a play record was written: " << entry.path();
}

// Without a desktop to open the window on, the game says so and ends at once, instead of
// running unseen.
TEST(StartAndTitle, WithoutADisplayTheGameSaysWhyAndEnds) {
  Game game;
  game.Start({"DISPLAY", "WAYLAND_DISPLAY"});
  const std::optional<int> code = game.WaitExit(Ms(5000));
  ASSERT_TRUE(code) << "the game was still running after 5 s\n" << game.Errors();
  EXPECT_EQ(*code, 1);
  EXPECT_TRUE(game.Errors().starts_with("qb: cannot open the window: ")) << game.Errors();
}

}  // namespace
}  // namespace qb::e2e
