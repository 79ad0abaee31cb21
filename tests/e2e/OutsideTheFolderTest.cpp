// Links in the save folder lead the real game nowhere it should not go: a play record linked
// to a file elsewhere, with a file of someone else's at the name beside it that a save would
// once have removed, and a lock file that is a link to nothing, which would once have been
// made elsewhere.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/Harness.h"

namespace qb::e2e {
namespace {

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(OutsideTheFolder, ALinkedRecordAndALinkedLockTouchNothingElsewhere) {
  std::string pattern = (fs::temp_directory_path() / "qb-outside-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path outside = pattern;
  std::ofstream(outside / "report.txt") << "a report";
  std::ofstream(outside / "report.txt.new") << "not the game's";

  Game game;
  ASSERT_EQ(SavedCount(game), "0");
  fs::create_symlink(outside / "report.txt", game.Dir() / "きろく1.txt");
  fs::create_symlink(outside / "made-by-the-lock", game.Dir() / "dat" / "qb.lock");
  game.Start();
  Display x;
  const Window w = x.WaitGameWindow(Ms(10000));
  ASSERT_NE(w, 0u) << "no window named Q.B. appeared\n" << game.Errors();
  // The start screen, the title, run 1.
  for (int i = 0; i < 3; ++i) {
    std::this_thread::sleep_for(Ms(400));
    Click(w, 256, 300);
  }
  std::this_thread::sleep_for(Ms(400));
  x.Close(w);
  const std::optional<int> code = game.WaitExit(Ms(10000));
  ASSERT_TRUE(code) << "the game did not end after its close box\n" << game.Errors();
  EXPECT_EQ(*code, 0) << game.Errors();

  EXPECT_EQ(SavedCount(game), "1");
  EXPECT_EQ(Slurp(outside / "report.txt.new"), "not the game's");
  EXPECT_TRUE(Slurp(outside / "report.txt").starts_with("KESTRELL")) << "the record went elsewhere";
  EXPECT_TRUE(fs::is_symlink(game.Dir() / "きろく1.txt"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "made-by-the-lock")));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(outside)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"report.txt", "report.txt.new"}));
  EXPECT_NE(game.Errors().find("which is not followed there: " +
                               (game.Dir() / "dat" / "qb.lock").string()),
            std::string::npos)
      << game.Errors();
  fs::remove_all(outside);
}

}  // namespace
}  // namespace qb::e2e
