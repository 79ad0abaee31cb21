// Whole stretches of a run driven click by click with scripted draws.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;

TEST(WorkedRun, FirstThreeQuestionsSetLevelAndHp) {
  FormFixture f;
  f.StartRun();
  TForm1& form = f.Form();
  EXPECT_EQ(form.Scene, 1);
  EXPECT_EQ(form.Player.Distance(), 1);

  f.Click(10, 10);  // pose question 1
  f.Pick(3);        // "3～5年": Lv = 3
  EXPECT_EQ(form.Player.Lv, 3);
  f.Click(10, 10);  // pose question 3; the advance into scene 4 reports
  EXPECT_EQ(form.Scene, 4);
  EXPECT_THAT(f.LogLines()[0], "HPが 15回復しました");
  EXPECT_THAT(f.LogLines()[1], "LVが 3アップしました");

  f.Random.Append({1,       // question 3, answer 2: Affinity +R(3)
                   1, 1,    // no battle, no road event
                   1, 1,    // after posing question 5
                   2,       // question 5, answer 1: Affinity +R(5)
                   1, 1,    // no battle, no road event
                   1, 1});  // after posing question 7
  f.Pick(2);                // "中学生の時": Lv x2
  EXPECT_EQ(form.Player.Lv, 6);
  f.Click(10, 10);  // pose question 5
  f.Pick(1);        // "男": Hp = 10 x Lv, Attack = 1
  EXPECT_EQ(form.Player.Hp, 60);
  EXPECT_EQ(form.Player.Attack, 1);
  f.Click(10, 10);  // pose question 7: the report of scene 8
  EXPECT_EQ(form.Scene, 8);
  EXPECT_EQ(form.Player.Hp, 90);
  EXPECT_EQ(form.Player.Affinity, 3);
  std::vector<std::string> log = f.LogLines();
  ASSERT_GE(log.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 4),
              ElementsAre("torvaとの相性が 3％アップしました", "攻撃力が 1アップしました",
                          "HPが 75回復しました", "LVが 6アップしました"));
  EXPECT_EQ(f.Random.Left(), 0u);
}

TEST(WorkedRun, GreetingNamesTheRunAndTheStartingScenesDrawNothing) {
  FormFixture f;
  f.WriteFile("dat/my.dat", "4\r\n");
  f.Create();
  EXPECT_EQ(f.Form().Scene, scene::StartScreen);
  f.Click(10, 10);
  EXPECT_EQ(f.Form().Scene, scene::Title);
  EXPECT_THAT(f.Sounds, ElementsAre("start.wav"));
  f.Click(10, 10);
  EXPECT_EQ(f.Form().Player.PlayCount, 5);
  f.Random.Push(1);
  f.Click(10, 10);
  EXPECT_EQ(f.Form().Player.QuestionSet, 1);
  EXPECT_EQ(f.Narrations.back(),
            "ピピピピ.....プレー回数 5回目 (ITEMがあるなら右クリックでHP回復)");
  // Scenes 1 to 3 close without a draw: only the question set was taken.
  f.Click(10, 10);
  f.Pick(1);
  f.Click(10, 10);
  EXPECT_EQ(f.Form().Scene, 4);
  EXPECT_EQ(f.Random.Taken(), 1u);
}

TEST(WorkedRun, SkipsPassOverTheFollowUpQuestions) {
  struct Case {
    int question;
    int answer;
    int nextPosed;
  };
  // Question 13 answer 5 skips 15; question 19 answer 5 skips 21 and 23.
  for (Case c : {Case{13, 5, 17}, Case{19, 5, 25}, Case{13, 4, 15}}) {
    FormFixture f;
    f.StartRun();
    TForm1& form = f.Form();
    form.Scene = c.question;
    f.Random.Append({1, 1});  // after posing
    f.Click(10, 10);
    f.Random.Append({1, 1});  // after the answer
    f.Pick(c.answer);
    EXPECT_EQ(form.Scene, c.nextPosed) << "question " << c.question << " answer " << c.answer;
  }
}

TEST(WorkedRun, QuestionFifteenRaisesTheLevelOnlyFromLevelSeven) {
  struct Case {
    int level;
    int answer;
    int levelAfter;
    std::size_t draws;  // taken by the answer itself
  };
  for (Case c : {Case{6, 1, 6, 0}, Case{6, 5, 6, 0}, Case{7, 1, 10, 1}, Case{7, 5, 5, 0}}) {
    FormFixture f;
    f.StartRun(0);
    TForm1& form = f.Form();
    form.Player.Lv = c.level;
    form.Scene = 15;
    f.Random.Append({1, 1});
    f.Click(10, 10);
    std::size_t before = f.Random.Taken();
    f.Random.Append({4, 1, 1});
    f.Pick(c.answer);
    EXPECT_EQ(form.Player.Lv, c.levelAfter) << "level " << c.level << " answer " << c.answer;
    EXPECT_EQ(f.Random.Taken() - before, c.draws + 2);
  }
}

TEST(WorkedRun, ClosingDrawsBattleFirstThenRoadEvent) {
  FormFixture f;
  f.StartRun();
  TForm1& form = f.Form();
  form.Scene = 7;
  f.Random.Append({1, 1});
  f.Click(10, 10);       // pose question 7
  f.Random.Append({0,    // answer 1: Affinity +R(5)
                   3,    // no battle
                   0,    // a road event
                   6});  // the poison swamp
  f.Pick(1);
  EXPECT_EQ(form.Scene, 200);
  EXPECT_EQ(form.EventReturnScene, 9);
  EXPECT_EQ(form.Player.Distance(), 1);
  std::vector<std::int32_t> asked(f.Random.Asked().end() - 4, f.Random.Asked().end());
  EXPECT_THAT(asked, ElementsAre(5, 5, 5, 7));
}

}  // namespace
}  // namespace qb::test
