// The clear at the end of the questionnaire, and random whole runs.
#include <gtest/gtest.h>

#include <random>

#include "support/FormFixture.h"

namespace qb::test {
namespace {

TEST(RunEnd, ClearSavesThenReturnsToTheTitle) {
  FormFixture f;
  f.Create();
  f.Random.Push(0);
  for (int i = 0; i < 3; ++i) f.Click(10, 10);
  TForm1& form = f.Form();
  form.Scene = 119;
  f.Random.Append({1, 1});
  f.Click(10, 10);  // pose question 119
  f.Random.Append({1, 1, 1});
  f.Pick(3);        // "1回": Control +1
  EXPECT_EQ(form.Scene, 121);
  f.Random.Append({1, 1});
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "おつかれさま....クリアです!!");
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "1\r\n");
  EXPECT_EQ(form.Scene, 122);
  std::size_t taken = f.Random.Taken();
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "おめでとおおおおおおおおおおお!!");
  EXPECT_EQ(f.Random.Taken(), taken) << "no battle can start between the clear and the title";
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, -1);
  EXPECT_TRUE(f.LogLines().empty());
  // The title shows only the background: no log, no answers.
  f.Frames(1);
  EXPECT_EQ(form.NarrationStep[0], 1) << "no reveal pass runs on the title";
}

TEST(RunEnd, FailedSaveAtTheClearIsRetriedByTheNextClick) {
  FormFixture f;
  f.Create();
  f.Random.Push(0);
  for (int i = 0; i < 3; ++i) f.Click(10, 10);
  TForm1& form = f.Form();
  form.Scene = 121;
  std::filesystem::remove(f.Dir() / "dat" / "my.dat");
  std::filesystem::create_directory(f.Dir() / "dat" / "my.dat");
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, 121);
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  EXPECT_NE(f.Dialogs.Errors[0].find("my.dat"), std::string::npos);
  std::filesystem::remove(f.Dir() / "dat" / "my.dat");
  f.Random.Append({1, 1});
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, 122);
}

// Thousands of runs with random valid clicks and random draws: each reaches the clear or a
// game over and returns to the title, and the rules' invariants hold at every click.
TEST(RunEnd, RandomRunsKeepTheInvariants) {
  std::mt19937 rng(20261218);
  FormFixture f;
  TForm1& form = f.Create();
  auto draw = [&] { f.Random.Push(static_cast<std::int64_t>(rng() % 1000)); };
  int clears = 0, gameOvers = 0;
  for (int run = 0; run < 2000; ++run) {
    f.Click(10, 10);
    if (form.Scene == -1) f.Click(10, 10);
    ASSERT_EQ(form.Scene, 0);
    bool ended = false;
    for (int click = 0; click < 2000 && !ended; ++click) {
      for (int i = 0; i < 40; ++i) draw();
      int before = form.Scene;
      int enemyBefore = form.EnemyPresent;
      if (rng() % 10 == 0) {
        f.RightClick(10, 10);
        continue;
      }
      int y = form.AnswerMode == 1 ? 38 * static_cast<int>(1 + rng() % 5) + 5 : 300;
      f.Click(10, y);
      if (form.AnswerMode == 1 && before == form.Scene) continue;  // an empty row
      // No battle or event starts before scene 4, after an odd scene or with an enemy.
      if (form.Scene == 900 && before < 900) {
        EXPECT_GE(before, 4);
        EXPECT_EQ(before % 2, 0) << "from " << before;
        EXPECT_EQ(enemyBefore, 0);
      }
      if (form.Scene >= 200 && form.Scene <= 802 && (before < 200 || before > 802)) {
        EXPECT_GE(before, 4);
        EXPECT_EQ(before % 2, 0);
        EXPECT_EQ(enemyBefore, 0);
        EXPECT_EQ(form.BattleReturnScene, 0);
        EXPECT_EQ(form.Scene % 100, 0);
      }
      EXPECT_GE(form.EnemyHp, 0);
      int held = 0;
      for (int flag : form.Player.ItemFlag) held += flag == 2;
      bool reported = f.Random.Left() > 0;
      (void)reported;
      if (form.Scene == -1) {
        ended = true;
        (before == 123 ? clears : gameOvers) += 1;
      }
    }
    ASSERT_TRUE(ended) << "run " << run << " did not end";
  }
  EXPECT_GT(clears, 0);
  EXPECT_GT(gameOvers, 0);
}

}  // namespace
}  // namespace qb::test
