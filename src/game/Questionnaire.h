#pragma once
// The questionnaire as data: sixty questions, each with one variant or two, each variant with
// its question, its answers and, per answer, its effects written in a small notation that a
// reader can check against the rules at a glance. QuestionnaireTable() is the data;
// Questionnaire() is the same table parsed once into effects the interpreter applies.
#include <cstdint>
#include <string>
#include <vector>

namespace qb {

// One answer as written in the table: UTF-8 text and effects in the notation below.
//
//   X = n            set X to n                    Lv x2, Lv x3     multiply Lv
//   X +n, X -n       add or subtract n             Lv + Lv div m + 1
//   X +R(n), X -R(n) add or subtract a draw R(n)   Hp = 10 x Lv     set Hp from Lv
//   item k           obtain item k                 skip 1, skip 2   pass the next 1 or 2 questions
//   if Lv >= 7 also  the effects after it apply only at level 7 or more
//   -                no effect
//
// Effects are separated by ", ". X is one of Lv Hp Attack Intellect Spirit Darkness Love
// Sociability Control Musicality Weirdness Creativity Mystery Affinity.
struct AnswerSource {
  const char* Text;
  const char* Effects;
};

struct VariantSource {
  const char* Question;
  std::vector<AnswerSource> Answers;  // two to five
};

struct QuestionSource {
  int Scene;                            // the odd scene that poses it: 1, 3, ... 119
  std::vector<VariantSource> Variants;  // one, or variant 0 and variant 1
};

const std::vector<QuestionSource>& QuestionnaireTable();

// --- The parsed form -------------------------------------------------------------------

enum class Figure {
  Lv,
  Hp,
  Attack,
  Intellect,
  Spirit,
  Darkness,
  Love,
  Sociability,
  Control,
  Musicality,
  Weirdness,
  Creativity,
  Mystery,
  Affinity,
};

enum class EffectOp {
  Set,          // X = n
  Add,          // X +n (n may be negative)
  AddRandom,    // X +R(n) (Sign -1 for X -R(n))
  Multiply,     // Lv xn
  RaiseByDiv,   // Lv + Lv div n + 1
  HpFromLv,     // Hp = n x Lv
  Item,         // item n
  Skip,         // skip n: Scene + 2n
  OnlyFromLv7,  // the effects after it apply only when Lv >= 7
};

struct Effect {
  EffectOp Op;
  Figure Target = Figure::Lv;
  std::int32_t N = 0;
  std::int32_t Sign = 1;
};

struct Answer {
  std::string Text;  // code page 932
  std::vector<Effect> Effects;
};

struct Variant {
  std::string Question;  // code page 932
  std::vector<Answer> Answers;
};

struct Question {
  int Scene;
  std::vector<Variant> Variants;
};

// Parses one effect list. Throws std::invalid_argument naming the bad piece.
std::vector<Effect> ParseEffects(const std::string& notation);

// The table parsed; built once on first use. Indexed by (scene - 1) / 2.
const std::vector<Question>& Questionnaire();

}  // namespace qb
