// Each road event over its three clicks: the announcement, the effect and its report, the
// return to the question that was due.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/FormFixture.h"

namespace qb::test {
namespace {

struct EventCase {
  int draw;  // R(7)
  int begin;
  const char* heading;
  std::vector<std::int64_t> effectDraws;
  void (*hero)(tmy&);
  void (*expect)(const tmy&);
  std::vector<std::string> report;  // newest first
};

TEST(RoadEvent, EachEventAppliesAndReportsItsEffect) {
  // clang-format off
  const EventCase cases[] = {
      {0, 800, "----＞音楽館", {3}, [](tmy& p) { p.Musicality = 2; },
       [](const tmy& p) { EXPECT_EQ(p.Hp, 20 + 3 + 2 + 1); }, {"HPが 6回復しました"}},
      {1, 700, "----＞とるばの家", {0}, [](tmy& p) { p.Affinity = 10; },
       [](const tmy& p) { EXPECT_EQ(p.Hp, 20 + 0 + 10 + 1); }, {"HPが 11回復しました"}},
      {2, 600, "----＞ミステリーサークル", {4}, [](tmy& p) { p.Mystery = 1; },
       [](const tmy& p) { EXPECT_EQ(p.Intellect, 4 + 1 + 1); }, {"知性が 6アップしました"}},
      {3, 500, "----＞悪魔城", {}, [](tmy& p) { p.Darkness = -1; },
       [](const tmy& p) { EXPECT_EQ(p.Attack, 0); }, {}},
      {4, 400, "----＞積み木の家", {19}, [](tmy& p) { p.Creativity = 3; },
       [](const tmy& p) { EXPECT_EQ(p.Ark, 19 + 60 + 10); }, {"ARKが 89アップしました"}},
      {5, 300, "----＞落とし穴", {}, [](tmy& p) { p.Hp = -10; },
       [](const tmy& p) { EXPECT_EQ(p.Hp, -3); }, {"HPが 7回復しました"}},
      {6, 200, "----＞毒沼", {}, [](tmy&) {},
       [](const tmy& p) {
         EXPECT_EQ(p.Lv, 4);
         EXPECT_EQ(p.Hp, 15);
       },
       {"暗黒が -1アップしました", "知性が -1アップしました", "攻撃力が -1アップしました",
        "HPが 5ダメージ!!→15", "LVが 1下がってしまった"}},
  };
  // clang-format on
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.heading);
    FormFixture f;
    f.StartRun();
    TForm1& form = f.Form();
    form.Player.Lv = 5;
    form.Player.Hp = 20;
    form.Player.Counters[LastLv] = 5;
    form.Player.Counters[LastHp] = 20;
    c.hero(form.Player);
    form.Scene = 9;
    f.Random.Append({1, 1});
    f.Click(10, 10);  // pose question 9, whose answer 3 has no draw of its own
    f.Random.Append({1, 0, c.draw});
    f.Pick(3);  // the closing reports, then starts the event
    EXPECT_EQ(form.Scene, c.begin);
    EXPECT_EQ(form.EventReturnScene, 11);
    int distance = form.Player.Distance();

    f.Click(10, 10);  // the announcement
    EXPECT_EQ(f.Sounds.back(), "slow.wav");
    EXPECT_EQ(f.LogLines()[0], c.heading);
    EXPECT_EQ(form.Scene, c.begin + 1);

    f.Random.Append(c.effectDraws);
    std::size_t before = f.Random.Taken();
    f.Click(10, 10);  // the effect and its report
    EXPECT_EQ(f.Random.Taken() - before, c.effectDraws.size());
    c.expect(form.Player);
    std::vector<std::string> log = f.LogLines();
    std::vector<std::string> report(log.begin(), log.begin() + static_cast<long>(c.report.size()));
    EXPECT_EQ(report, c.report);
    if (c.report.empty()) {
      EXPECT_EQ(log[0], c.heading);
    }

    f.Click(10, 10);  // the return
    EXPECT_EQ(f.Narrations.back(), "....ではまた戻りますね");
    EXPECT_EQ(form.Scene, 11);
    EXPECT_EQ(form.Player.Distance(), distance);
  }
}

}  // namespace
}  // namespace qb::test
