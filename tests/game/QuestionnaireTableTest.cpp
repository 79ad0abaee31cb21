// The questionnaire table and the item names are hand-typed data; these tests look for the
// faults such typing makes: a question out of place, a lost variant, a wrong sign, a skip on
// the wrong row, an item granted by the wrong answer, a character that code page 932 lacks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "game/ItemNames.h"
#include "game/Questionnaire.h"
#include "platform/Cp932.h"

namespace qb {
namespace {

// The enumerator's value is the index, so the names must stay in the order of the enumerators, and
// a figure added to the enum needs its name at the same place here.
const char* FigureName(Figure f) {
  static const char* const names[] = {
      "Lv",          "Hp",      "Attack",     "Intellect", "Spirit",     "Darkness", "Love",
      "Sociability", "Control", "Musicality", "Weirdness", "Creativity", "Mystery",  "Affinity",
  };
  return names[static_cast<int>(f)];
}

// Effects as readable text, so that a mismatch shows which effect differs.
std::string Show(const std::vector<Effect>& effects) {
  // Effects keep their order and are joined by commas: Love add 1 followed by a draw of 5 with
  // sign -1 reads "Love add 1, Affinity -R(5)". Tests compare these texts, so only what is printed
  // here counts: the sign shows for draws alone, and the target is left out for items, skips and
  // the level condition.
  std::string out;
  for (const Effect& e : effects) {
    if (!out.empty()) out += ", ";
    std::string n = std::to_string(e.N);
    std::string x = FigureName(e.Target);
    switch (e.Op) {
      case EffectOp::Set: out += x + " = " + n; break;
      case EffectOp::Add: out += x + " add " + n; break;
      case EffectOp::AddRandom: out += x + (e.Sign < 0 ? " -R(" : " +R(") + n + ")"; break;
      case EffectOp::Multiply: out += x + " times " + n; break;
      case EffectOp::RaiseByDiv: out += x + " raised by div " + n; break;
      case EffectOp::HpFromLv: out += x + " from Lv times " + n; break;
      case EffectOp::Item: out += "item " + n; break;
      case EffectOp::Skip: out += "skip " + n; break;
      case EffectOp::OnlyFromLv7: out += "from Lv 7:"; break;
    }
  }
  return out;
}

// The sign matters to draws only. A plain addition carries its minus in n, so Add(Lv, -2) reads
// "Lv add -2".
Effect Make(EffectOp op, Figure target, std::int32_t n, std::int32_t sign = 1) {
  return Effect{op, target, n, sign};
}
Effect Add(Figure target, std::int32_t n) { return Make(EffectOp::Add, target, n); }
Effect Draw(Figure target, std::int32_t n, std::int32_t sign = 1) {
  return Make(EffectOp::AddRandom, target, n, sign);
}
// The figure is a filler, as an item acts on none; Show does not print it.
Effect Item(std::int32_t k) { return Make(EffectOp::Item, Figure::Lv, k); }
Effect Lv7() { return Make(EffectOp::OnlyFromLv7, Figure::Lv, 0); }

// Where an answer sits: scene, variant, answer row (from 1).
using Place = std::tuple<int, int, int>;

// Calls f(place, answer) for every answer of every variant.
template <typename F>
void ForEachAnswer(F f) {
  for (const Question& q : Questionnaire()) {
    for (std::size_t v = 0; v < q.Variants.size(); ++v) {
      const Variant& variant = q.Variants[v];
      for (std::size_t a = 0; a < variant.Answers.size(); ++a) {
        // The variant counts from 0 and the row from 1, so the fifth answer of question 13's
        // second variant is {13, 1, 5}. Questions are visited in table order, which the lists of
        // places gathered below depend on.
        f(Place{q.Scene, static_cast<int>(v), static_cast<int>(a + 1)}, variant.Answers[a]);
      }
    }
  }
}

std::string Name(const Place& p) {
  return "question " + std::to_string(std::get<0>(p)) + " variant " +
         std::to_string(std::get<1>(p)) + " answer " + std::to_string(std::get<2>(p));
}

// Only odd scenes hold questions: index 0 is scene 1 and index 59 is scene 119. Later tests turn a
// scene back into an index by this rule, so if this test fails, their failures may only follow
// from it.
TEST(QuestionnaireTable, SixtyQuestionsInSceneOrderWithFifteenSecondVariants) {
  const std::set<int> twoVariants = {9, 11, 13, 15, 21, 23, 33, 53, 55, 57, 89, 91, 107, 109, 117};
  const std::vector<Question>& questions = Questionnaire();
  ASSERT_EQ(questions.size(), 60u);
  for (std::size_t i = 0; i < questions.size(); ++i) {
    const Question& q = questions[i];
    SCOPED_TRACE("question " + std::to_string(q.Scene));
    EXPECT_EQ(q.Scene, static_cast<int>(2 * i + 1));
    EXPECT_EQ(q.Variants.size(), twoVariants.count(q.Scene) ? 2u : 1u);
    for (const Variant& v : q.Variants) {
      EXPECT_FALSE(v.Question.empty());
      EXPECT_GE(v.Answers.size(), 2u);
      EXPECT_LE(v.Answers.size(), 5u);
    }
  }
}

TEST(QuestionnaireTable, EveryAnswerIsPickable) {
  // An empty answer is a row that cannot be chosen, so the player could never reach it.
  ForEachAnswer([](const Place& p, const Answer& a) { EXPECT_FALSE(a.Text.empty()) << Name(p); });
}

// The source holds the UTF-8 as typed and the parsed table its code page 932 form. Converting back
// must give the typed text, so a character that the code page lacks, or maps to a different one,
// shows as a difference. The size checks are fatal because one index is used on both tables.
TEST(QuestionnaireTable, TextsSurviveTheRoundTripThroughCodePage932) {
  const std::vector<QuestionSource>& source = QuestionnaireTable();
  const std::vector<Question>& parsed = Questionnaire();
  ASSERT_EQ(source.size(), parsed.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    ASSERT_EQ(source[i].Variants.size(), parsed[i].Variants.size());
    for (std::size_t v = 0; v < source[i].Variants.size(); ++v) {
      const VariantSource& from = source[i].Variants[v];
      const Variant& to = parsed[i].Variants[v];
      EXPECT_EQ(Utf8FromSjis(to.Question), from.Question);
      ASSERT_EQ(from.Answers.size(), to.Answers.size());
      for (std::size_t a = 0; a < from.Answers.size(); ++a) {
        EXPECT_EQ(Utf8FromSjis(to.Answers[a].Text), from.Answers[a].Text);
      }
    }
  }
}

TEST(QuestionnaireTable, EachEffectOfAnAnswerActsOnItsOwnFieldAndAtMostOneDraws) {
  // The order of an answer's effects matters only for the draws; this keeps it so.
  ForEachAnswer([](const Place& p, const Answer& a) {
    // These start afresh for each answer, so two answers may well touch the same figure; only a
    // repeat within one answer fails.
    std::set<Figure> figures;
    std::set<std::int32_t> items;
    int draws = 0;
    int skips = 0;
    int conditions = 0;
    for (const Effect& e : a.Effects) {
      switch (e.Op) {
        // insert().second is false when the number was already in the set, which is how a repeated
        // item is caught.
        case EffectOp::Item: EXPECT_TRUE(items.insert(e.N).second) << Name(p); break;
        case EffectOp::Skip: ++skips; break;
        case EffectOp::OnlyFromLv7: ++conditions; break;
        // The operations left over are those that change a figure: set, add, draw, multiply, raise
        // by div and Hp from Lv. A figure counts once for the whole answer, on whichever side of a
        // level condition it stands. Question 15's first answer touches Love, Musicality, Lv and
        // Affinity, with one draw, and passes.
        default:
          EXPECT_TRUE(figures.insert(e.Target).second) << Name(p) << ": " << Show(a.Effects);
          if (e.Op == EffectOp::AddRandom) ++draws;
      }
    }
    EXPECT_LE(draws, 1) << Name(p);
    EXPECT_LE(skips, 1) << Name(p);
    EXPECT_LE(conditions, 1) << Name(p);
  });
}

// Gathers the places by item number, then checks three things: how many different items are
// granted, that their numbers lie from 1 to 63, and which of them have more than one source.
TEST(QuestionnaireTable, ItemsGrantedAndTheAnswersThatGrantThemMoreThanOnce) {
  std::map<std::int32_t, std::vector<Place>> grants;
  ForEachAnswer([&](const Place& p, const Answer& a) {
    for (const Effect& e : a.Effects) {
      if (e.Op == EffectOp::Item) grants[e.N].push_back(p);
    }
  });
  EXPECT_EQ(grants.size(), 45u);
  for (const auto& [item, places] : grants) {
    EXPECT_GE(item, 1) << "item " << item;
    EXPECT_LE(item, 63) << "item " << item;
  }
  const std::map<std::int32_t, std::vector<Place>> repeated = {
      {11, {{63, 0, 1}, {63, 0, 2}}},
      {19, {{11, 0, 1}, {77, 0, 1}}},
      {47, {{53, 0, 1}, {53, 1, 1}}},
      {48, {{69, 0, 1}, {69, 0, 2}}},
  };
  std::map<std::int32_t, std::vector<Place>> found;
  for (const auto& [item, places] : grants) {
    // Places were added in table order, and the comparison below includes that order, so the
    // expected lists must be sorted by scene, variant and row.
    if (places.size() > 1) found[item] = places;
  }
  EXPECT_EQ(found, repeated);
}

// Comparing whole maps reports a skip that is missing, one that is on the wrong row and one that
// should not be there. {19, 0, 5} -> 2 means that the fifth answer of question 19 passes two
// questions.
TEST(QuestionnaireTable, SkipsFollowExactlyTheAnswersThatMakeTheNextQuestionsMoot) {
  // Scene, variant, row -> questions passed.
  const std::map<Place, int> expected = {
      {{13, 0, 5}, 1}, {{13, 1, 5}, 1}, {{19, 0, 5}, 2}, {{25, 0, 5}, 1}, {{29, 0, 5}, 1},
      {{35, 0, 4}, 1}, {{41, 0, 5}, 1}, {{61, 0, 5}, 1}, {{65, 0, 3}, 1}, {{67, 0, 3}, 1},
  };
  std::map<Place, int> found;
  ForEachAnswer([&](const Place& p, const Answer& a) {
    for (const Effect& e : a.Effects) {
      // One number is kept per answer; a second skip in the same answer would overwrite the first,
      // but the test of effects above allows only one.
      if (e.Op == EffectOp::Skip) found[p] = e.N;
    }
  });
  EXPECT_EQ(found, expected);
}

TEST(QuestionnaireTable, LevelConditionOnlyInQuestionFifteen) {
  // Only the follow-up on the producer or the novels rewards players already far along, and
  // there the condition is never the last effect: it always governs something.
  ForEachAnswer([](const Place& p, const Answer& a) {
    for (std::size_t i = 0; i < a.Effects.size(); ++i) {
      if (a.Effects[i].Op != EffectOp::OnlyFromLv7) continue;
      EXPECT_EQ(std::get<0>(p), 15) << Name(p);
      // Comparing i + 1 with the size asks for at least one effect after the condition. In
      // question 15's fifth answer it stands at index 2 of 4, and 3 < 4 holds.
      EXPECT_LT(i + 1, a.Effects.size()) << Name(p);
    }
  });
}

struct RowCase {
  Place Where;
  std::vector<Effect> Expected;
};

// A sample of rows that together use each operation except the skip, which has a test of its own.
// The row of question 11 with an empty list checks an answer that has no effects.
TEST(QuestionnaireTable, SelectedRowsHoldTheirEffects) {
  const Figure Lv = Figure::Lv, Hp = Figure::Hp, Atk = Figure::Attack, Int = Figure::Intellect,
               Spi = Figure::Spirit, Dark = Figure::Darkness, Love = Figure::Love,
               Soc = Figure::Sociability, Ctl = Figure::Control, Mus = Figure::Musicality,
               Weird = Figure::Weirdness, Aff = Figure::Affinity;
  const RowCase cases[] = {
      {{3, 0, 1}, {Make(EffectOp::Multiply, Lv, 3), Draw(Aff, 3), Item(2)}},
      {{3, 0, 4}, {Make(EffectOp::RaiseByDiv, Lv, 3), Draw(Aff, 5)}},
      {{5, 0, 1}, {Make(EffectOp::HpFromLv, Hp, 10), Make(EffectOp::Set, Atk, 1), Draw(Aff, 5)}},
      {{15, 0, 1}, {Add(Love, 1), Add(Mus, 2), Lv7(), Add(Lv, 3), Draw(Aff, 5)}},
      {{15, 0, 5}, {Add(Dark, 1), Add(Weird, 1), Lv7(), Add(Lv, -2)}},
      {{15, 1, 1}, {Add(Love, 1), Add(Mus, 2), Lv7(), Add(Lv, 3), Draw(Aff, 5), Item(62)}},
      {{15, 1, 4}, {Add(Figure::Creativity, -1), Draw(Aff, 5, -1)}},
      {{63, 0, 1},
       {Add(Int, -3), Add(Spi, -1), Add(Dark, 2), Add(Love, 3), Add(Weird, 3), Draw(Aff, 20),
        Item(11)}},
      {{69, 0, 1},
       {Add(Atk, 3), Add(Dark, 3), Add(Love, 3), Add(Weird, 3), Draw(Aff, 50, -1), Item(48)}},
      {{105, 0, 2}, {Add(Spi, -2), Add(Dark, 1), Add(Love, 1), Add(Ctl, -1)}},
      {{119, 0, 2}, {Add(Hp, -5)}},
      {{11, 0, 4}, {}},
      {{47, 0, 1}, {Add(Atk, 1), Add(Love, 2), Add(Soc, 4), Draw(Aff, 10)}},
  };
  for (const RowCase& c : cases) {
    auto [scene, v, row] = c.Where;
    // Undoes scene = 2 * index + 1: scene 15 is index 7 and scene 105 is index 52.
    const Variant& variant = Questionnaire()[(scene - 1) / 2].Variants[v];
    // Keeps row - 1 inside the answers. Being fatal, a failure here ends the test, and the cases
    // after it are not looked at.
    ASSERT_LE(static_cast<std::size_t>(row), variant.Answers.size()) << Name(c.Where);
    // Compared as text, so a mismatch prints both lists in words.
    EXPECT_EQ(Show(variant.Answers[row - 1].Effects), Show(c.Expected)) << Name(c.Where);
  }
}

TEST(QuestionnaireTable, QuotedTextsAtTheirPlaces) {
  // A few texts with characters that are easy to retype wrongly.
  struct TextCase {
    Place Where;  // row 0 is the question
    const char* Utf8;
  };
  const TextCase cases[] = {
      {{1, 0, 3}, "3～5年"},
      {{9, 0, 0}, "なるべく正直に、常識的に答えるようにしてね♪"},
      {{9, 1, 0}, "嘘とかで答えちゃだめだよ？"},
      {{13, 1, 0}, "QB の音楽CDは何枚持っている？"},
      {{21, 1, 0}, "QBとは関係なく、外国のｱﾅﾛｸﾞｹﾞｰﾑはしたことがありますか？"},
      {{55, 1, 0}, "絵を描いて、とるばさんの創作（ゲームや動画等)に協力したことがありますか"},
      {{101, 0, 1}, "→"},
      {{101, 0, 2}, "←"},
  };
  for (const TextCase& c : cases) {
    auto [scene, v, row] = c.Where;
    const VariantSource& variant = QuestionnaireTable()[(scene - 1) / 2].Variants[v];
    // Reads the typed table rather than the parsed one, so the expected texts can be given in
    // UTF-8 without a conversion. {1, 0, 3} takes index 0 of the questions and index 2 of its
    // answers.
    std::string text = row == 0 ? variant.Question : variant.Answers[row - 1].Text;
    EXPECT_EQ(text, c.Utf8) << Name(c.Where);
  }
}

// --- The notation ------------------------------------------------------------------------

struct ParseCase {
  const char* Notation;
  std::vector<Effect> Expected;
};

// A hyphen or a long dash standing alone means no effects. The level condition may be joined to
// its effect by a space or by a comma, and both forms give two effects: the condition, then what
// it governs.
TEST(QuestionnaireParse, EachFormOfTheNotation) {
  const ParseCase cases[] = {
      {"-", {}},
      {"—", {}},
      {"Lv = 4", {Make(EffectOp::Set, Figure::Lv, 4)}},
      {"Mystery = -2", {Make(EffectOp::Set, Figure::Mystery, -2)}},
      {"Sociability +1", {Add(Figure::Sociability, 1)}},
      {"Intellect -3", {Add(Figure::Intellect, -3)}},
      {"Affinity +R(30)", {Draw(Figure::Affinity, 30)}},
      {"Affinity -R(50)", {Draw(Figure::Affinity, 50, -1)}},
      {"Control +R(1)", {Draw(Figure::Control, 1)}},
      {"Lv x3", {Make(EffectOp::Multiply, Figure::Lv, 3)}},
      {"Lv + Lv div 4 + 1", {Make(EffectOp::RaiseByDiv, Figure::Lv, 4)}},
      {"Hp = 8 x Lv", {Make(EffectOp::HpFromLv, Figure::Hp, 8)}},
      {"item 63", {Item(63)}},
      {"skip 2", {Make(EffectOp::Skip, Figure::Lv, 2)}},
      {"Musicality +1, if Lv >= 7 also Lv +2",
       {Add(Figure::Musicality, 1), Lv7(), Add(Figure::Lv, 2)}},
      {"if Lv >= 7 also, Lv -2", {Lv7(), Add(Figure::Lv, -2)}},
      {"Lv +1, Weirdness +2, Affinity -R(5), item 4, skip 1",
       {Add(Figure::Lv, 1), Add(Figure::Weirdness, 2), Draw(Figure::Affinity, 5, -1), Item(4),
        Make(EffectOp::Skip, Figure::Lv, 1)}},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Show(ParseEffects(c.Notation)), Show(c.Expected)) << c.Notation;
  }
}

// Pieces are separated by a comma and a space together. "Lv +3, " therefore ends in an empty
// piece, while "Lv +3,Affinity +R(5)" has no separator and is rejected whole. Each case gives the
// piece at fault, not just the notation.
TEST(QuestionnaireParse, MalformedPiecesAreRejectedByName) {
  struct BadCase {
    const char* Notation;
    const char* Piece;  // the part the message must name
  };
  // Several cases differ from a valid form by one sign that looks alike, such as × for x or − for
  // -. Others keep a form to its figure: only Lv is multiplied, and only Hp is set from Lv. The
  // limits show as well: skip 2 is accepted above but 0 and 3 are not, and 99999999999 is beyond a
  // 32-bit number.
  const BadCase cases[] = {
      {"", ""},
      {"Lv +3, ", ""},
      {"Lv +3,", "Lv +3,"},
      {"Lv +3,Affinity +R(5)", "Lv +3,Affinity +R(5)"},
      {"Lv + 3", "Lv + 3"},
      {"Lv +", "Lv +"},
      {"Level +1", "Level +1"},
      {"lv +1", "lv +1"},
      {"Affinity +R(5", "Affinity +R(5"},
      {"Affinity +R()", "Affinity +R()"},
      {"Affinity +R(-5)", "Affinity +R(-5)"},
      {"Lv ×2", "Lv ×2"},
      {"Attack x2", "Attack x2"},
      {"Sociability −1", "Sociability −1"},
      {"Lv + Lv div 0 + 1", "Lv + Lv div 0 + 1"},
      {"Lv + Lv div 3", "Lv + Lv div 3"},
      {"Attack = 10 x Lv", "Attack = 10 x Lv"},
      {"Hp = 10 × Lv", "Hp = 10 × Lv"},
      {"item", "item"},
      {"item 1000", "item 1000"},
      {"item -1", "item -1"},
      {"skip 0", "skip 0"},
      {"skip 3", "skip 3"},
      {"Lv +99999999999", "Lv +99999999999"},
      {"Love +1, if Lv ≥ 7 also Lv +1", "if Lv ≥ 7 also Lv +1"},
      {"Love +1, if Lv >= 7 also", "if Lv >= 7 also"},
      {"if Lv >= 7 also Lv +1, if Lv >= 7 also Love +1", "if Lv >= 7 also Love +1"},
      {"Love +1, -", "-"},
  };
  for (const BadCase& c : cases) {
    try {
      ParseEffects(c.Notation);
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted \"" << c.Notation << "\"";
    } catch (const std::invalid_argument& e) {
      // The quotes are part of the search, so a message naming "item 1000" would not pass for the
      // piece "item". For an empty piece the message must hold two quotes side by side.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.Piece + "\""), std::string::npos)
          << c.Notation << " -> " << e.what();
    }
  }
}

// --- Item names --------------------------------------------------------------------------

TEST(ItemNames, EveryItemFromOneToSixtyThreeHasAPrintableName) {
  // Entry 0 is an empty name that stands for no item, so an item's number is its index without any
  // shift.
  const auto& names = ItemNames();
  EXPECT_STREQ(names[0], "");
  for (std::size_t k = 1; k < names.size(); ++k) {
    SCOPED_TRACE("item " + std::to_string(k));
    ASSERT_NE(names[k], nullptr);
    EXPECT_STRNE(names[k], "");
    std::string sjis;
    // Should the conversion throw, sjis stays empty and the comparison below fails as well.
    EXPECT_NO_THROW(sjis = Sjis(names[k]));
    EXPECT_EQ(Utf8FromSjis(sjis), names[k]);
  }
}

TEST(ItemNames, FixedNames) {
  const std::map<int, const char*> fixed = {
      {1, "クオーベルソード"},
      {2, "心の鍵"},
      {3, "石"},
      {4, "枯葉"},
      {5, "赤い実"},
      {6, "フワフワ"},
      {9, "ハーブティ"},
      {10, "アロマエキス"},
      {11, "精神安定剤"},
      {12, "ｽﾃｨｯｸﾊﾟﾝ"},
      {13, "ﾛﾝｸﾞｽﾃｨｯｸﾊﾟﾝ"},
      {17, "とるばたま"},
      {20, "釣竿"},
      {22, "タイヤクラゲ"},
      {24, "電子キー"},
      {27, "羊使いの銃"},
      {28, "暗黒剣"},
      {29, "古いアナログ時計"},
      {30, "とあるアルゴリズム"},
      {31, "チップ"},
      {32, "裏コマンド"},
      {33, "カウガールの投げ縄"},
      {35, "腐ったｽﾃｨｯｸﾊﾟﾝ"},
      {36, "腐ったﾛﾝｸﾞｽﾃｨｯｸﾊﾟﾝ"},
      {37, "ロボット"},
      {38, "しあわせの機械"},
      {40, "青い金魚"},
      {41, "金魚"},
      {47, "AK47"},
      {49, "妖精の粉"},
      {51, "コーラの空き缶"},
      {52, "フォーリングスター"},
      {55, "月見うさぎの尻尾"},
      {56, "村長の下着"},
      {57, "天使猫"},
      {58, "凪"},
      {59, "見覚えのある石炭"},
      {60, "奇跡"},
      {61, "ＣＤ"},
      {62, "しおり"},
      {63, "トライ"},
  };
  // Compares the characters, not the pointers. The map need not be complete: items checked by
  // their endings are in the next test.
  for (const auto& [k, name] : fixed) EXPECT_STREQ(ItemNames()[k], name) << "item " << k;
}

TEST(ItemNames, NamedItemsEndAsTheirKindRequires) {
  const std::map<int, std::string> endings = {
      {8, "の紋"},      {15, "の欠片"},       {16, "像"},       {18, "王剣"},
      {19, "のローブ"}, {23, "電子工学書"},   {25, "の刻印"},   {26, "の腕"},
      {34, "バッチ"},   {39, "教聖典"},       {42, "の欠片"},   {43, "達の宴"},
      {44, "の耳"},     {45, "のサングラス"}, {46, "のカード"}, {48, "の丸焼き"},
      {50, "の靴下"},   {53, "工作員バッチ"}, {54, "めんたま"},
  };
  for (const auto& [k, ending] : endings) {
    std::string name = ItemNames()[k];
    SCOPED_TRACE("item " + std::to_string(k) + " " + name);
    // Fatal because the next line subtracts the sizes: a name shorter than its ending would wrap
    // round to a huge offset, and substr would throw.
    ASSERT_GT(name.size(), ending.size());  // a proper name comes before the ending
    // Offsets are in bytes of UTF-8: an ending of two such characters is 6 bytes, so in a name of
    // 15 bytes it is compared from offset 9.
    EXPECT_EQ(name.substr(name.size() - ending.size()), ending);
  }
  // The crown's name is two katakana words joined by a middle dot; the sword's is a person's
  // name, "の剣、" and a motto.
  std::string crown = ItemNames()[7];
  std::size_t dot = crown.find("・");
  // Must stop the test when the dot is absent, since npos plus the dot's three bytes would wrap
  // round to 2 and could pass the last check.
  ASSERT_NE(dot, std::string::npos);
  EXPECT_GT(dot, 0u);
  // Something must follow the dot: its offset plus its own length has to fall short of the end.
  // The check before it asks for something in front.
  EXPECT_LT(dot + std::string("・").size(), crown.size());
  std::string sword = ItemNames()[14];
  std::size_t mark = sword.find("の剣、");
  ASSERT_NE(mark, std::string::npos);
  EXPECT_GT(mark, 0u);
  // The same pair of checks as for the crown, with a longer mark: text is needed on both sides of
  // it, first the name, then the motto.
  EXPECT_LT(mark + std::string("の剣、").size(), sword.size());
}

}  // namespace
}  // namespace qb
