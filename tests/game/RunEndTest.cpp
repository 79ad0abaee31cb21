// The clear at the end of the questionnaire, and random whole runs.
#include <gtest/gtest.h>

#include <random>

#include "support/FormFixture.h"
#include "testkit/AnswerRows.h"

namespace qb::test {
namespace {

TEST(RunEnd, ClearSavesThenReturnsToTheTitle) {
  FormFixture f;
  f.StartRun();
  TForm1& form = f.Form();
  form.Scene = 119;
  f.Random.Append({1, 1});
  f.Click(10, 10);  // pose question 119
  f.Random.Append({1, 1, 1});
  f.Pick(3);  // "1回": Control +1
  EXPECT_EQ(form.Scene, scene::Clear);
  f.Random.Append({1, 1});
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "おつかれさま....クリアです!!");
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "1\r\n");
  EXPECT_EQ(form.Scene, scene::Congratulation);
  std::size_t taken = f.Random.Taken();
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "おめでとおおおおおおおおおおお!!");
  EXPECT_EQ(f.Random.Taken(), taken) << "no battle can start between the clear and the title";
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, scene::Title);
  EXPECT_TRUE(f.LogLines().empty());
  // The title shows only the background: no log, no answers.
  f.Frames(1);
  EXPECT_EQ(form.NarrationStep[0], 1) << "no reveal pass runs on the title";
}

TEST(RunEnd, FailedSaveAtTheClearIsRetriedByTheNextClick) {
  FormFixture f;
  f.StartRun();
  TForm1& form = f.Form();
  form.Scene = scene::Clear;
  std::filesystem::remove(f.Dir() / "dat" / "my.dat");
  std::filesystem::create_directory(f.Dir() / "dat" / "my.dat");
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, scene::Clear);
  ASSERT_EQ(f.Dialogs.Errors.size(), 1u);
  EXPECT_NE(f.Dialogs.Errors[0].find("my.dat"), std::string::npos);
  std::filesystem::remove(f.Dir() / "dat" / "my.dat");
  f.Random.Append({1, 1});
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, scene::Congratulation);
}

// Thousands of runs with random valid clicks and random draws: each reaches the clear or a
// game over and returns to the title, and the rules' invariants hold at every click.
class RandomRuns : public ::testing::TestWithParam<unsigned> {};

// A thousand runs in all, in streams short enough that a machine of several cores runs the
// whole window-free suite in a few seconds more than one stream takes.
constexpr int kRunsPerStream = 125;

TEST_P(RandomRuns, KeepTheInvariants) {
  std::mt19937 rng(GetParam());
  FormFixture f;
  TForm1& form = f.Create();
  auto draw = [&] { f.Random.Push(static_cast<std::int64_t>(rng() % 1000)); };
  int clears = 0, gameOvers = 0;
  for (int run = 0; run < kRunsPerStream; ++run) {
    f.Click(10, 10);
    if (form.Scene == scene::Title) f.Click(10, 10);
    ASSERT_EQ(form.Scene, 0);
    bool ended = false;
    // Item 19 can be granted twice in one run (questions 11 and 77); the second grant counts
    // it again, so from then on the count runs one above the items held.
    int regranted = 0;
    for (int click = 0; click < 2000 && !ended; ++click) {
      for (int i = 0; i < 40; ++i) draw();
      int before = form.Scene;
      int enemyBefore = form.EnemyPresent;
      bool heldNineteen = form.Player.ItemFlag[19] == itemflag::Held;
      if (rng() % 10 == 0) {
        f.RightClick(10, 10);
        continue;
      }
      int y =
          form.AnswerMode == answermode::OnShow ? RowTop(static_cast<int>(1 + rng() % 5)) + 5 : 300;
      f.Click(10, y);
      if (form.AnswerMode == answermode::OnShow && before == form.Scene) continue;  // an empty row
      if (heldNineteen && before == 78 && form.AnswerIndex == 1) regranted = 1;
      // No battle or event starts before scene 4, after an odd scene or with an enemy.
      if (form.Scene == scene::BattleStart && before < scene::BattleStart) {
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
      // Every report leaves the count equal to the items held; the step's last report is
      // the one to compare with, so check when the log shows a report was just made.
      int held = 0;
      for (int flag : form.Player.ItemFlag) held += flag == itemflag::Held;
      bool announced = false;
      for (int flag : form.Player.ItemFlag) announced = announced || flag == itemflag::Obtained;
      if (!announced) {
        EXPECT_EQ(form.Player.ItemCount(), held + regranted) << "run " << run;
      }
      if (form.Scene == scene::Title) {
        ended = true;
        (before == 123 ? clears : gameOvers) += 1;
      }
    }
    ASSERT_TRUE(ended) << "run " << run << " did not end";
  }
  EXPECT_GT(clears, 0);
  EXPECT_GT(gameOvers, 0);
}

// Eight independent streams of runs, so that the runs spread over the test machine's cores.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomRuns, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace qb::test
