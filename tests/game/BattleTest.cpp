// Battles from the answer that starts them to the return or the fall.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;

// A run paused on question 7's answers, with the given hero.
struct BattleFixture : FormFixture {
  BattleFixture() {
    StartRun();
    TForm1& form = Form();
    form.Scene = 7;
    Random.Append({1, 1});
    Click(10, 10);  // pose question 7
  }
  // Picks answer 3 of question 7 (no draw of its own) and starts a battle at scene 8.
  void StartBattle(const std::vector<std::int64_t>& enemy) {
    Random.Push(0);  // the battle draw
    Random.Append(enemy);
    Pick(3);
  }
  // A click in a battle scene that closes the step: its two draws find an enemy present.
  void Step() {
    Random.Append({1, 1});
    Click(10, 10);
  }
  // Picks a command row, with the draws the command itself takes.
  void Command(int row, const std::vector<std::int64_t>& draws = {}) {
    Random.Append(draws);
    Random.Append({1, 1});
    Pick(row);
  }
};

TEST(Battle, EnemyIsDrawnInOrderAndAppearsOnTheNextClick) {
  BattleFixture f;
  TForm1& form = f.Form();
  form.Player.Lv = 4;
  // S = 8: R(8) + 4 for HP; S div 7 = 1, so each figure is R(1) + 1 + R(spread), then R(5).
  f.StartBattle({5, 0, 7, 0, /*int*/ 0, 3, 1, /*def*/ 0, 9, 2, /*spi*/ 0, 4, 3});
  EXPECT_EQ(form.Scene, scene::BattleStart);
  EXPECT_EQ(form.BattleReturnScene, 9);
  EXPECT_EQ(form.EnemyPresent, 0);
  EXPECT_EQ(form.EnemyHp, 5 + 4);
  EXPECT_EQ(form.EnemyAttack, 0 + 1 + 7 + 4);  // R(5) drew 0: the hero's level is added
  EXPECT_EQ(form.EnemyIntellect, 1 + 3);
  EXPECT_EQ(form.EnemyDefence, 1 + 9);
  EXPECT_EQ(form.EnemySpirit, 1 + 4);
  std::vector<std::int32_t> asked(f.Random.Asked().end() - 13, f.Random.Asked().end());
  EXPECT_THAT(asked, ElementsAre(8, 1, 10, 5, 1, 5, 5, 1, 10, 5, 1, 5, 5));

  f.Step();  // the announcement
  EXPECT_EQ(form.EnemyPresent, 1);
  EXPECT_EQ(form.Scene, scene::BattlePrompt);
  EXPECT_EQ(f.Narrations.back(), "たいへん、てきが現れた!!");
  EXPECT_EQ(f.Sounds.back(), "time.wav");
}

TEST(Battle, WonByEscapeAwardsArkAndReturnsToTheQuestions) {
  BattleFixture f;
  TForm1& form = f.Form();
  form.Player.Lv = 2;
  form.Player.Control = 0;
  f.StartBattle({3, 0, 4, 1, 0, 2, 1, 0, 4, 1, 0, 2, 1});  // intellect 1 + 2 = 3
  int distance = form.Player.Distance();
  f.Step();  // 900: announcement
  f.Step();  // 901: the commands
  EXPECT_EQ(form.Answer[3], S("逃亡(制御)"));
  f.Command(3, {0});  // v = 2 + 0 - 3 <= 0, so the escape needs R(5) = 0
  EXPECT_EQ(f.LogLines()[0], "すたたたたたたた!!");
  EXPECT_EQ(form.EnemyHp, 0);
  EXPECT_EQ(form.Player.Distance(), distance + 2);
  EXPECT_EQ(form.Scene, scene::BattleEnemyTurn);
  f.Random.Append({3, 2});  // the award: R(9 div 2) and R(5)
  int arkBefore = form.Player.Ark;
  f.Click(10, 10);
  EXPECT_EQ(form.Player.Ark, arkBefore + 3 + 4 + 2 + 1 + 5 * 2);
  EXPECT_EQ(f.LogLines()[0], "----BATTLE END----");
  EXPECT_EQ(f.LogLines()[1], "ARKが 20アップしました");
  EXPECT_EQ(form.EnemyPresent, 0);
  EXPECT_EQ(form.Scene, scene::BattleReturn);
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, 9);
  EXPECT_EQ(form.BattleReturnScene, 0);
  EXPECT_EQ(f.Narrations.back(), "では質問に戻ります");
}

TEST(Battle, CommandFloors) {
  struct Case {
    int row;
    std::vector<std::int64_t> floorDraws;
    int damage;
    const char* line;
  };
  // Every figure of the hero is 0 and the enemy's are high, so each command takes its floor.
  const Case cases[] = {
      {1, {2}, 4, "てきに物理攻撃＞ 4ダメージ与えた!!"},
      {2, {1}, 2, "てきに魔法攻撃＞ 2ダメージ与えた!!"},
      {4, {}, 2, "命乞い＞ 2ダメージ与えた!!"},
      {5, {}, 1, "オドケル＞ 1ダメージ与えた!!"},
  };
  for (const Case& c : cases) {
    BattleFixture f;
    TForm1& form = f.Form();
    f.StartBattle({9, 0, 9, 1, 0, 4, 1, 0, 9, 1, 0, 4, 1});
    f.Step();
    f.Step();
    int hp = form.EnemyHp;
    std::size_t before = f.Random.Taken();
    f.Command(c.row, c.floorDraws);
    EXPECT_EQ(hp - form.EnemyHp, c.damage) << "row " << c.row;
    EXPECT_EQ(f.LogLines()[0], c.line);
    EXPECT_EQ(form.LogKind[1], 6);
    EXPECT_EQ(f.Random.Taken() - before, c.floorDraws.size() + 2);
  }
}

TEST(Battle, LostToTheSpellEndsInGameOver) {
  BattleFixture f;
  TForm1& form = f.Form();
  f.StartBattle({9, 0, 9, 1, 0, 4, 1, 0, 9, 1, 0, 4, 1});
  form.Player.Hp = 1;
  form.Player.Counters[LastHp] = 1;
  f.Step();
  f.Step();
  f.Command(5);             // the clown: 1 damage, the enemy lives
  f.Random.Append({4, 1});  // the spell; 1 div 2 = 0, so it takes R(2) + 1 = 2
  f.Click(10, 10);
  EXPECT_EQ(f.LogLines()[0], "HPが 2ダメージ!!→-1");
  EXPECT_EQ(f.LogLines()[1], "敵がＭ法を唱えてきた!!");
  EXPECT_EQ(form.Player.Counters[LastHp], -1);
  EXPECT_EQ(form.Player.Hp, 0);
  EXPECT_EQ(form.Scene, scene::Defeat);
  EXPECT_EQ(form.EnemyPresent, 0);
  EXPECT_EQ(form.BattleReturnScene, 0);

  // The game-over path: 181 saves, then three more clicks back to the title.
  f.Random.Append({1, 1});
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "....!!!!");
  EXPECT_EQ(f.ReadFile("dat/my.dat"), "1\r\n");
  EXPECT_EQ(form.Scene, scene::Scream);
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "ぎゃああああああああああああああああ");
  f.Click(10, 10);
  EXPECT_EQ(f.Narrations.back(), "GAME OVER....");
  f.Click(10, 10);
  EXPECT_EQ(form.Scene, scene::Title);
  EXPECT_TRUE(f.LogLines().empty());
  EXPECT_EQ(f.Narrations.back(), "");
}

TEST(Battle, EnemyMissCostsNothing) {
  BattleFixture f;
  TForm1& form = f.Form();
  f.StartBattle({9, 0, 9, 1, 0, 4, 1, 0, 9, 1, 0, 4, 1});
  form.Player.Hp = 30;
  form.Player.Counters[LastHp] = 30;
  f.Step();
  f.Step();
  f.Command(5);
  f.Random.Push(5);
  f.Click(10, 10);
  std::vector<std::string> log = f.LogLines();
  EXPECT_THAT(std::vector<std::string>(log.begin(), log.begin() + 2),
              ElementsAre("0ダメージ", "敵がmiss...."));
  EXPECT_EQ(form.Player.Hp, 30);
  EXPECT_EQ(form.Scene, scene::BattlePrompt);
}

}  // namespace
}  // namespace qb::test
