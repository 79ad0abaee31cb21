// Battle mode: the enemy is drawn when the battle starts; then each exchange is a prompt, the
// hero's command and the enemy's turn, until one side has no HP left.
#include <array>

#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

// A successful escape takes this much from the enemy's HP, which the clamp then leaves at 0:
// the next click is a victory, with the full award.
constexpr int32 kEscapeBlow = 99999;

// A command pits the hero's figure plus the level against one figure of the enemy. A value
// below FloorBelow becomes R(FloorSpan) + FloorBase (R(0) takes no draw).
struct BattleCommand {
  const char* Text;
  int32 tmy::*HeroFigure;
  int32 Unit1::*EnemyFigure;
  bool Escape;
  int32 FloorBelow;
  int32 FloorSpan;
  int32 FloorBase;
  const char* LogWords;  // followed by the damage and "ダメージ与えた!!"
};

constexpr std::array<BattleCommand, kAnswerRows> kCommands = {{
    {"物理攻撃(攻撃)", &tmy::Attack, &Unit1::EnemyDefence, false, 2, 3, 2, "てきに物理攻撃＞ "},
    {"魔法攻撃(知力)", &tmy::Intellect, &Unit1::EnemySpirit, false, 1, 2, 1, "てきに魔法攻撃＞ "},
    {"逃亡(制御)", &tmy::Control, &Unit1::EnemyIntellect, true, 0, 0, 0, ""},
    {"命乞い(社交)", &tmy::Sociability, &Unit1::EnemySpirit, false, 2, 0, 2, "命乞い＞ "},
    {"道化を装う(怪人)", &tmy::Weirdness, &Unit1::EnemyIntellect, false, 1, 0, 1, "オドケル＞ "},
}};

// The enemy's damage is H div HpDivisor + its figure - the hero's figure, where H is the
// hero's HP before the action; a damage of 0 or less becomes R(2) + 1, except for the miss.
struct EnemyAction {
  const char* Text;
  int32 HpDivisor;  // 0: the action does no damage at all
  int32 Unit1::*EnemyFigure;
  int32 tmy::*HeroFigure;
};

// Kept as designed: the tackle's line has always said "してきた" twice.
constexpr std::array<EnemyAction, 6> kEnemyActions = {{
    {"敵が物理攻撃してきた", 20, &Unit1::EnemyAttack, &tmy::Weirdness},
    {"敵が魔法攻撃してきた", 5, &Unit1::EnemyIntellect, nullptr},
    {"敵が精神攻撃してきた", 30, &Unit1::EnemySpirit, &tmy::Sociability},
    {"敵が体当たりしてきたしてきた", 10, &Unit1::EnemyDefence, &tmy::Darkness},
    {"敵がＭ法を唱えてきた!!", 2, nullptr, nullptr},
    {"敵がmiss....", 0, nullptr, nullptr},
}};

}  // namespace

void TForm1::StartBattle() {
  const int32 S = Scene;
  BattleReturnScene = S + 1;
  // The draws are made in the order written, so each sum is built one draw at a time.
  auto figure = [&](int32 spread) {
    int32 v = Random(S / 7);
    v += S / 7;
    v += Random(spread);
    if (Random(5) == 0) v += Player.Lv;
    return v;
  };
  EnemyHp = Random(S);
  EnemyHp += S / 2;
  EnemyAttack = figure(10);
  EnemyIntellect = figure(5);
  EnemyDefence = figure(10);
  EnemySpirit = figure(5);
  Scene = scene::BattleStart;
}

void TForm1::BattleScene() {
  switch (Scene) {
    case scene::BattleStart:
      PlayWave("time.wav");
      Narrate(0, Sjis("たいへん、てきが現れた!!"));
      AddLog(logkind::Notice, Sjis("----BATTLE MODE----"));
      EnemyPresent = 1;
      return;

    case scene::BattlePrompt:
      AddLog(logkind::Notice, "");
      Narrate(0, Sjis("どうしますか"));
      Narrate(1, "");
      AskQuestion(Sjis(kCommands[0].Text), Sjis(kCommands[1].Text), Sjis(kCommands[2].Text),
                  Sjis(kCommands[3].Text), Sjis(kCommands[4].Text));
      return;

    case scene::BattleCommand: {
      if (AnswerIndex < 1 || AnswerIndex > kAnswerRows) return;
      const BattleCommand& c = kCommands[AnswerIndex - 1];
      int32 v = Player.Lv + Player.*c.HeroFigure - this->*c.EnemyFigure;
      if (c.Escape) {
        if (v > 0 || Random(5) == 0) {
          AddLog(logkind::GoodNews, Sjis("すたたたたたたた!!"));
          EnemyHp -= kEscapeBlow;
        } else {
          AddLog(logkind::BadNews, Sjis("ずるー.....逃亡は無理だ！！"));
        }
      } else {
        if (v < c.FloorBelow) v = Random(c.FloorSpan) + c.FloorBase;
        AddLog(logkind::DamageDealt,
               Sjis(c.LogWords) + std::to_string(v) + Sjis("ダメージ与えた!!"));
        EnemyHp -= v;
      }
      if (EnemyHp < 0) EnemyHp = 0;
      return;
    }

    case scene::BattleEnemyTurn:
      if (EnemyHp <= 0) {
        Narrate(0, Sjis("てきを倒した....!!"));
        PlayWave("enemy_out.wav");
        EnemyPresent = 0;
        const int32 T = BattleReturnScene;
        int32 award = Random(T / 2);
        award += T / 2;
        award += Random(5);
        Player.Ark += award + 1 + 5 * Player.Lv;
        ReportChanges();
        AddLog(logkind::Notice, Sjis("----BATTLE END----"));
        Scene = scene::BattleReturn;
      } else {
        const EnemyAction& a = kEnemyActions[Random(6)];
        AddLog(logkind::EnemyAction, Sjis(a.Text));
        const int32 H = Player.Hp;
        int32 d = 0;
        if (a.HpDivisor != 0) {
          d = H / a.HpDivisor;
          if (a.EnemyFigure) d += this->*a.EnemyFigure;
          if (a.HeroFigure) d -= Player.*a.HeroFigure;
          if (d <= 0) d = Random(2) + 1;
        }
        Player.Hp -= d;
        if (d == 0) AddLog(logkind::Notice, Sjis("0ダメージ"));
        ReportChanges();
        if (Player.Hp > 0) {
          Scene = scene::BattlePrompt;
        } else {
          // Kept as designed: the report above showed the true, possibly negative HP, and the
          // last-reported HP keeps it; only now is the hero's HP set to 0.
          EnemyPresent = 0;
          BattleReturnScene = 0;
          Player.Hp = 0;
          Scene = scene::Defeat;
        }
      }
      return;

    case scene::BattleReturn:
      AddLog(logkind::Notice, "");
      Narrate(0, Sjis("では質問に戻ります"));
      ReportChanges();
      Scene = BattleReturnScene;
      BattleReturnScene = 0;
      return;
  }
}

}  // namespace qb
