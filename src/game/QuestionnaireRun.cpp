// Posing a question and applying its answer: the questionnaire is data, and this is the small
// interpreter of its effects.
#include "game/Questionnaire.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

// The question whose answer settles the hero's starting level.
constexpr int32 kLevelQuestion = 3;

int32 tmy::*FieldOf(Figure f) {
  switch (f) {
    case Figure::Lv: return &tmy::Lv;
    case Figure::Hp: return &tmy::Hp;
    case Figure::Attack: return &tmy::Attack;
    case Figure::Intellect: return &tmy::Intellect;
    case Figure::Spirit: return &tmy::Spirit;
    case Figure::Darkness: return &tmy::Darkness;
    case Figure::Love: return &tmy::Love;
    case Figure::Sociability: return &tmy::Sociability;
    case Figure::Control: return &tmy::Control;
    case Figure::Musicality: return &tmy::Musicality;
    case Figure::Weirdness: return &tmy::Weirdness;
    case Figure::Creativity: return &tmy::Creativity;
    case Figure::Mystery: return &tmy::Mystery;
    case Figure::Affinity: return &tmy::Affinity;
  }
  return &tmy::Lv;
}

const Variant& VariantInForce(const Question& q, int32 questionSet) {
  if (q.Variants.size() == 2 && questionSet == 1) return q.Variants[1];
  return q.Variants[0];
}

}  // namespace

void TForm1::PoseQuestion(int32 q) {
  const Variant& v = VariantInForce(Questionnaire()[(q - 1) / 2], Player.QuestionSet);
  Narrate(0, v.Question);
  std::array<std::string, 5> rows;
  for (std::size_t i = 0; i < v.Answers.size() && i < rows.size(); ++i) rows[i] = v.Answers[i].Text;
  AskQuestion(rows[0], rows[1], rows[2], rows[3], rows[4]);
}

void TForm1::ApplyAnswer(int32 q) {
  const Variant& v = VariantInForce(Questionnaire()[(q - 1) / 2], Player.QuestionSet);
  int32 a = AnswerIndex;
  if (a >= 1 && a <= static_cast<int32>(v.Answers.size())) {
    for (const Effect& e : v.Answers[a - 1].Effects) {
      if (e.Op == EffectOp::OnlyFromLv7) {
        if (Player.Lv < 7) break;
        continue;
      }
      int32& x = Player.*FieldOf(e.Target);
      switch (e.Op) {
        case EffectOp::Set: x = e.N; break;
        case EffectOp::Add: x += e.N; break;
        case EffectOp::AddRandom: x += e.Sign * Random(e.N); break;
        case EffectOp::Multiply: Player.Lv *= e.N; break;
        case EffectOp::RaiseByDiv: Player.Lv = Player.Lv + Player.Lv / e.N + 1; break;
        case EffectOp::HpFromLv: Player.Hp = e.N * Player.Lv; break;
        case EffectOp::Item: Player.ItemFlag[e.N] = itemflag::Obtained; break;
        case EffectOp::Skip: Scene += 2 * e.N; break;
        case EffectOp::OnlyFromLv7: break;
      }
    }
  }
  // The answer to question 3 settles the starting level, and the next report announces all of
  // it as a gain, with its HP.
  if (q == kLevelQuestion) Player.Counters[LastLv] = 0;
}

}  // namespace qb
