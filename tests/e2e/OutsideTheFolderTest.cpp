// Links in the save folder lead the real game nowhere it should not go: a play record linked
// to a file elsewhere, with a file of someone else's at the name beside it that a save would
// once have removed, and a lock file that is a link to nothing, which would once have been
// made elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

class OutsideTheFolder : public WindowTest {};

TEST_F(OutsideTheFolder, ALinkedRecordAndALinkedLockTouchNothingElsewhere) {
  const fs::path outside = MakeTempFolder("qb-outside");
  WriteFile(outside / "report.txt", "a report");
  WriteFile(outside / "report.txt.new", "not the game's");

  ASSERT_EQ(SavedCount(game_), "0");
  fs::create_symlink(outside / "report.txt", game_.Dir() / "きろく1.txt");
  fs::create_symlink(outside / "made-by-the-lock", game_.Dir() / "dat" / "qb.lock");
  ASSERT_TRUE(Open());
  // The start screen, the title, run 1.
  ASSERT_TRUE(window_.ToTitle());
  Click(window_.W, 256, 300);
  std::this_thread::sleep_for(Ms(400));
  ASSERT_NO_FATAL_FAILURE(window_.CloseAndExpectCleanExit());

  EXPECT_EQ(SavedCount(game_), "1");
  EXPECT_EQ(Slurp(outside / "report.txt.new"), "not the game's");
  EXPECT_TRUE(Slurp(outside / "report.txt").starts_with("KESTRELL")) << "the record went elsewhere";
  EXPECT_TRUE(fs::is_symlink(game_.Dir() / "きろく1.txt"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "made-by-the-lock")));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(outside)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"report.txt", "report.txt.new"}));
  EXPECT_NE(game_.Errors().find("which is not followed there: " +
                                (game_.Dir() / "dat" / "qb.lock").string()),
            std::string::npos)
      << game_.Errors();
  fs::remove_all(outside);
}

}  // namespace
}  // namespace qb::e2e
