// The report of changed figures, one case per rule of the level-up and the wording.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace qb::test {
namespace {

// One log row. Kind and text are compared together, so a line with the right words in the wrong
// colour still fails.
struct Logged {
  int kind;
  std::string text;
  bool operator==(const Logged&) const = default;
};

// Stands in the same namespace as Logged so that GoogleTest finds it by argument-dependent lookup;
// without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& o, const Logged& l) {
  return o << "(" << l.kind << ", " << l.text << ")";
}

struct ReportCase {
  const char* name;
  void (*before)(tmy&);  // the figures as last reported are taken from here
  void (*change)(tmy&);
  std::vector<Logged> lines;  // oldest first
  // Checks the figures that the report itself alters, beyond the lines it logs.
  void (*after)(const tmy&);
};

TEST(ReportChanges, LinesLevelUpAndItems) {
  // clang-format off
  const ReportCase cases[] = {
      {"ARK over the threshold gains a level",
       [](tmy& p) { p.Lv = 2; p.Ark = 100; },
       [](tmy& p) { p.Ark = 130; },
       {{7, "ARKが 30アップしました"}, {4, "LVが 1アップしました"}, {1, "HPが 5回復しました"}},
       [](const tmy& p) {
         // At level 2 the threshold is 120, as the next case shows. The rise is logged as 130 -
         // 100 = 30 before ARK drops to 0, and the 10 above the threshold are not carried over.
         EXPECT_EQ(p.Lv, 3);
         EXPECT_EQ(p.Ark, 0);
         // The last-reported figures must follow the level-up too, or the next report would
         // announce the same changes again.
         EXPECT_EQ(p.Counters[LastArk], 0);
         EXPECT_EQ(p.Counters[LastLv], 3);
         EXPECT_EQ(p.Counters[LastHp], 5);
       }},
      {"ARK exactly at the threshold waits",
       [](tmy& p) { p.Lv = 2; },
       [](tmy& p) { p.Ark = 120; },
       {{7, "ARKが 120アップしました"}},
       [](const tmy& p) { EXPECT_EQ(p.Lv, 2); }},
      {"ARK far above gains one level only",
       [](tmy& p) { p.Lv = 1; },
       [](tmy& p) { p.Ark = 5000; },
       {{7, "ARKが 5000アップしました"}, {4, "LVが 1アップしました"}, {1, "HPが 5回復しました"}},
       [](const tmy& p) { EXPECT_EQ(p.Ark, 0); EXPECT_EQ(p.Lv, 2); }},
      {"a fall of ARK is red with the rise's words",
       [](tmy& p) { p.Ark = 50; },
       [](tmy& p) { p.Ark = 40; },
       {{3, "ARKが -10アップしました"}},
       [](const tmy&) {}},
      {"a level lost takes 5 HP",
       [](tmy& p) { p.Lv = 4; p.Hp = 30; },
       [](tmy& p) { p.Lv = 3; },
       {{3, "LVが 1下がってしまった"}, {3, "HPが 5ダメージ!!→25"}},
       [](const tmy& p) { EXPECT_EQ(p.Hp, 25); }},
      {"HP falling",
       [](tmy& p) { p.Hp = 41; },
       [](tmy& p) { p.Hp = 34; },
       {{3, "HPが 7ダメージ!!→34"}},
       [](const tmy&) {}},
      {"a statistic falling",
       [](tmy& p) { p.Intellect = 5; },
       [](tmy& p) { p.Intellect = 3; },
       {{3, "知性が -2アップしました"}},
       [](const tmy&) {}},
      {"affinity rising",
       [](tmy&) {},
       [](tmy& p) { p.Affinity = 3; },
       {{5, "torvaとの相性が 3％アップしました"}},
       [](const tmy&) {}},
      {"every statistic in order",
       [](tmy&) {},
       [](tmy& p) {
         p.Attack = 1; p.Control = 2; p.Weirdness = 3; p.Creativity = 4; p.Love = 5;
         p.Sociability = 6; p.Musicality = 7; p.Intellect = 8; p.Darkness = 9; p.Mystery = 10;
         // Spirit changes as well but has no line among the ten expected: the report passes over
         // it.
         p.Spirit = 11;
       },
       {{1, "攻撃力が 1アップしました"}, {1, "制御力が 2アップしました"},
        {1, "怪人性が 3アップしました"}, {1, "創造力が 4アップしました"},
        {1, "愛情が 5アップしました"}, {1, "社交性が 6アップしました"},
        {1, "音楽性が 7アップしました"}, {1, "知性が 8アップしました"},
        {1, "暗黒が 9アップしました"}, {1, "謎が 10アップしました"}},
       [](const tmy&) {}},
      {"two new items in item order; a held one is not announced again",
       [](tmy& p) { p.ItemFlag[5] = itemflag::Held; p.ItemCount() = 1; },
       [](tmy& p) { p.ItemFlag[17] = itemflag::Obtained; p.ItemFlag[3] = itemflag::Obtained; },
       {{2, "ITEM【石】を入手しました"}, {2, "ITEM【とるばたま】を入手しました"}},
       [](const tmy& p) {
         // One item held beforehand plus two new ones. Item 17 is set first above, yet item 3 is
         // announced first.
         EXPECT_EQ(p.ItemCount(), 3);
         EXPECT_EQ(p.ItemFlag[3], 2);
         EXPECT_EQ(p.ItemFlag[17], 2);
       }},
      {"nothing changed", [](tmy&) {}, [](tmy&) {}, {}, [](const tmy&) {}},
  };
  // clang-format on
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    FormFixture f;
    TForm1& form = f.Create();
    c.before(form.Player);
    const tmy& p = form.Player;
    // Takes the prepared figures as already reported. With Intellect going from 5 to 3, a baseline
    // left at 0 would give a rise of 3 instead of -2. A case that prepares another reported figure
    // needs its counter copied here too.
    form.Player.Counters[LastLv] = p.Lv;
    form.Player.Counters[LastHp] = p.Hp;
    form.Player.Counters[LastArk] = p.Ark;
    form.Player.Counters[LastIntellect] = p.Intellect;
    c.change(form.Player);
    // One call must settle the level before it compares HP: losing a level takes HP from 30 to 25,
    // and both lines come from this single report.
    form.ReportChanges();
    std::vector<Logged> logged;
    // Row 1 is the newest, so counting down yields oldest first.
    for (int i = 12; i >= 1; --i) {
      if (!form.LogText[i].empty())
        logged.push_back({form.LogKind[i], Utf8FromSjis(form.LogText[i])});
    }
    EXPECT_EQ(logged, c.lines);
    c.after(form.Player);
  }
}

}  // namespace
}  // namespace qb::test
