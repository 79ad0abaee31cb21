// The reports of changed figures: every figure that moved since the last report gets a log
// line, ARK turns into a level, new items are announced, and the panels are redrawn.
#include <array>

#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

// The figures after ARK, level and HP, in the order they are examined. Kept as designed: a
// fall is written with the rise's wording and the negative number, in red ("-2アップしました").
struct ReportedFigure {
  int32 tmy::*Field;
  int Counter;
  const char* Label;
  const char* RiseWords;
  int32 RiseKind;
};

constexpr std::array<ReportedFigure, 11> kFigures = {{
    {&tmy::Attack, LastAttack, "攻撃力が ", "アップしました", logkind::GoodNews},
    {&tmy::Control, LastControl, "制御力が ", "アップしました", logkind::GoodNews},
    {&tmy::Weirdness, LastWeirdness, "怪人性が ", "アップしました", logkind::GoodNews},
    {&tmy::Creativity, LastCreativity, "創造力が ", "アップしました", logkind::GoodNews},
    {&tmy::Love, LastLove, "愛情が ", "アップしました", logkind::GoodNews},
    {&tmy::Sociability, LastSociability, "社交性が ", "アップしました", logkind::GoodNews},
    {&tmy::Musicality, LastMusicality, "音楽性が ", "アップしました", logkind::GoodNews},
    {&tmy::Intellect, LastIntellect, "知性が ", "アップしました", logkind::GoodNews},
    {&tmy::Affinity, LastAffinity, "torvaとの相性が ", "％アップしました", logkind::AffinityRose},
    {&tmy::Darkness, LastDarkness, "暗黒が ", "アップしました", logkind::GoodNews},
    {&tmy::Mystery, LastMystery, "謎が ", "アップしました", logkind::GoodNews},
}};

std::string Line(const char* label, int32 n, const char* words) {
  return Sjis(label) + std::to_string(n) + Sjis(words);
}

}  // namespace

void TForm1::ReportChanges() {
  auto& last = Player.Counters;

  if (Player.Ark != last[LastArk]) {
    int32 d = Player.Ark - last[LastArk];
    AddLog(d > 0 ? logkind::ArkRose : logkind::BadNews, Line("ARKが ", d, "アップしました"));
    // Kept as designed: strictly above the threshold, one level at most per report, and the
    // ARK above the threshold is lost rather than carried over.
    if (Player.Ark > ArkCap(Player.Lv)) {
      Player.Lv += 1;
      Player.Ark = 0;
    }
    last[LastArk] = Player.Ark;
  }

  if (Player.Lv != last[LastLv]) {
    int32 d = Player.Lv - last[LastLv];
    last[LastLv] = Player.Lv;
    Player.Hp += 5 * d;
    if (d > 0) {
      AddLog(logkind::LevelGained, Line("LVが ", d, "アップしました"));
    } else {
      AddLog(logkind::BadNews, Line("LVが ", -d, "下がってしまった"));
    }
  }

  if (Player.Hp != last[LastHp]) {
    int32 d = Player.Hp - last[LastHp];
    last[LastHp] = Player.Hp;
    if (d > 0) {
      AddLog(logkind::GoodNews, Line("HPが ", d, "回復しました"));
    } else {
      AddLog(logkind::BadNews, Line("HPが ", -d, "ダメージ!!→") + std::to_string(Player.Hp));
    }
  }

  for (const ReportedFigure& f : kFigures) {
    int32 value = Player.*f.Field;
    if (value == last[f.Counter]) continue;
    int32 d = value - last[f.Counter];
    last[f.Counter] = value;
    AddLog(d > 0 ? f.RiseKind : logkind::BadNews, Line(f.Label, d, f.RiseWords));
  }

  for (int k = 0; k < kItemFlags; ++k) {
    if (Player.ItemFlag[k] != itemflag::Obtained) continue;
    Player.ItemFlag[k] = itemflag::Held;
    Player.ItemCount() += 1;
    AddLog(logkind::ItemGained, Sjis("ITEM【") + Items[k + 1].Name + Sjis("】を入手しました"));
  }

  DrawStatus();
  DrawChoices();
}

}  // namespace qb
