// The effect notation of the questionnaire table, read strictly: a piece that is not exactly
// one of the forms of Questionnaire.h is a typing mistake in the table, and it is better to
// fail on first use than to apply a half-understood effect in the middle of a run.
#include <charconv>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/Questionnaire.h"
#include "platform/Cp932.h"
#include "shell/Unit1.h"

namespace qb {
namespace {

// Turns the questionnaire's written table into the effect lists that an interpreter can apply.
// Questionnaire() runs Build() once and keeps the result; Build() checks the table's shape,
// converts its texts with Sjis and hands each answer's notation to ParseEffects(). That cuts the
// notation at ", ", handles the level condition itself and passes the other pieces to
// ReadEffect(), which tries the forms in a fixed order. A bad piece ends in Reject(), whose
// exception Build() rethrows with the question, variant and answer put in front.
struct FigureName {
  std::string_view Name;
  Figure Value;
};

// Names are matched whole and with their case, so "love" is refused. A new Figure can be written
// in the table only once it has a row here.
constexpr FigureName kFigures[] = {
    {"Lv", Figure::Lv},
    {"Hp", Figure::Hp},
    {"Attack", Figure::Attack},
    {"Intellect", Figure::Intellect},
    {"Spirit", Figure::Spirit},
    {"Darkness", Figure::Darkness},
    {"Love", Figure::Love},
    {"Sociability", Figure::Sociability},
    {"Control", Figure::Control},
    {"Musicality", Figure::Musicality},
    {"Weirdness", Figure::Weirdness},
    {"Creativity", Figure::Creativity},
    {"Mystery", Figure::Mystery},
    {"Affinity", Figure::Affinity},
};

// A skip passes one or two questions.
constexpr std::int32_t kLongestSkip = 2;

// Holds no ", ", so the split in ParseEffects() can't cut it in two.
constexpr std::string_view kOnlyFromLv7 = "if Lv >= 7 also";

// Being noreturn lets ReadEffect() end on a call to this without returning a value.
[[noreturn]] void Reject(std::string_view piece, std::string_view why) {
  throw std::invalid_argument("effect \"" + std::string(piece) + "\": " + std::string(why));
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The size test must come first: for a shorter s the unsigned subtraction would wrap and substr
// would throw std::out_of_range.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// A plain decimal number, digits only, that fits a signed 32-bit figure.
bool ReadCount(std::string_view text, std::int32_t& out) {
  if (text.empty()) return false;
  // from_chars would take a leading minus for a signed type and would stop quietly at the first
  // non-digit; this loop refuses both. A number too large, such as 2147483648, is left to the
  // error test below.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// The same with an optional leading "-", for the value of "X = n".
bool ReadValue(std::string_view text, std::int32_t& out) {
  if (StartsWith(text, "-")) {
    std::int32_t magnitude = 0;
    if (!ReadCount(text.substr(1), magnitude)) return false;
    // Can't overflow, since the magnitude is at most 2147483647; the price is that -2147483648
    // can't be written.
    out = -magnitude;
    return true;
  }
  return ReadCount(text, out);
}

bool FindFigure(std::string_view name, Figure& out) {
  for (const FigureName& f : kFigures) {
    if (f.Name == name) {
      out = f.Value;
      return true;
    }
  }
  return false;
}

// One piece that is not the level condition.
Effect ReadEffect(std::string_view piece) {
  std::int32_t n = 0;

  if (StartsWith(piece, "item ")) {
    if (!ReadCount(piece.substr(5), n) || n > kLastItem) Reject(piece, "no such item");
    return {EffectOp::Item, Figure::Lv, n};
  }
  if (StartsWith(piece, "skip ")) {
    if (!ReadCount(piece.substr(5), n) || n < 1 || n > kLongestSkip) {
      Reject(piece, "a skip passes 1 or 2 questions");
    }
    return {EffectOp::Skip, Figure::Lv, n};
  }
  constexpr std::string_view kRaiseHead = "Lv + Lv div ";
  constexpr std::string_view kRaiseTail = " + 1";
  // Has to be tried before the general form, which would split "Lv + Lv div 3 + 1" at its first
  // space and refuse the rest as a bad amount.
  if (StartsWith(piece, kRaiseHead)) {
    // Head and tail can share a space: "Lv + Lv div + 1" has 15 characters and passes both text
    // tests, yet the two need 16. The size test stops the length below from wrapping.
    if (!EndsWith(piece, kRaiseTail) || piece.size() < kRaiseHead.size() + kRaiseTail.size()) {
      Reject(piece, "expected Lv + Lv div m + 1");
    }
    std::string_view m =
        piece.substr(kRaiseHead.size(), piece.size() - kRaiseHead.size() - kRaiseTail.size());
    if (!ReadCount(m, n) || n < 1) Reject(piece, "the divisor must be a whole number from 1");
    return {EffectOp::RaiseByDiv, Figure::Lv, n};
  }

  std::size_t space = piece.find(' ');
  if (space == std::string_view::npos) Reject(piece, "not an effect");
  Figure target = Figure::Lv;
  if (!FindFigure(piece.substr(0, space), target)) Reject(piece, "no such figure");
  std::string_view rest = piece.substr(space + 1);

  if (StartsWith(rest, "= ")) {
    std::string_view value = rest.substr(2);
    constexpr std::string_view kTimesLv = " x Lv";
    // Tested before the plain value: "Hp = 10 x Lv" gives N = 10 here, while ReadValue() would
    // refuse "10 x Lv".
    if (EndsWith(value, kTimesLv)) {
      if (target != Figure::Hp) Reject(piece, "only Hp is set from the level");
      if (!ReadCount(value.substr(0, value.size() - kTimesLv.size()), n)) {
        Reject(piece, "expected Hp = n x Lv");
      }
      return {EffectOp::HpFromLv, Figure::Hp, n};
    }
    if (!ReadValue(value, n)) Reject(piece, "expected X = n");
    return {EffectOp::Set, target, n};
  }
  if (StartsWith(rest, "x")) {
    if (target != Figure::Lv) Reject(piece, "only Lv is multiplied");
    if (!ReadCount(rest.substr(1), n)) Reject(piece, "expected Lv xn");
    return {EffectOp::Multiply, Figure::Lv, n};
  }
  if (StartsWith(rest, "+") || StartsWith(rest, "-")) {
    std::int32_t sign = rest[0] == '+' ? 1 : -1;
    std::string_view amount = rest.substr(1);
    if (StartsWith(amount, "R(")) {
      // The ")" test guards the length: "R(" alone would make size() - 3 wrap. "R()" leaves an
      // empty count, which is refused too.
      if (!EndsWith(amount, ")") || !ReadCount(amount.substr(2, amount.size() - 3), n)) {
        Reject(piece, "expected R(n)");
      }
      return {EffectOp::AddRandom, target, n, sign};
    }
    if (!ReadCount(amount, n)) Reject(piece, "expected a whole number after the sign");
    // The sign goes into N here, so "Hp -3" becomes N = -3 with Sign 1. A draw keeps them apart:
    // "Hp -R(3)" is N = 3 with Sign -1.
    return {EffectOp::Add, target, sign * n};
  }
  Reject(piece, "not an effect");
}

}  // namespace

std::vector<Effect> ParseEffects(const std::string& notation) {
  std::vector<Effect> effects;
  if (notation == "-" || notation == "—") return effects;
  if (notation.empty()) Reject(notation, "an answer without effects is written -");

  bool conditional = false;
  std::string_view rest = notation;
  while (true) {
    std::size_t comma = rest.find(", ");
    std::string_view piece = rest.substr(0, comma);
    // Also catches a trailing ", ", which leaves nothing for the last pass.
    if (piece.empty()) Reject(piece, "empty piece in \"" + notation + "\"");

    if (StartsWith(piece, kOnlyFromLv7)) {
      if (conditional) Reject(piece, "the level condition is given twice");
      conditional = true;
      // The condition is an entry of its own in the list, so order matters: "Hp +1, if Lv >= 7
      // also Love +2" gives Add, OnlyFromLv7, Add, and only the last depends on the level.
      effects.push_back({EffectOp::OnlyFromLv7});
      piece.remove_prefix(kOnlyFromLv7.size());
      if (!piece.empty()) {
        if (piece[0] != ' ' || piece.size() == 1) Reject(piece, "expected an effect after also");
        piece.remove_prefix(1);
        effects.push_back(ReadEffect(piece));
      }
    } else {
      effects.push_back(ReadEffect(piece));
    }

    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 2);
  }
  // The list can't be empty here, because each pass of the loop adds an entry or throws.
  if (effects.back().Op == EffectOp::OnlyFromLv7) {
    Reject(kOnlyFromLv7, "the level condition governs no effect");
  }
  return effects;
}

namespace {

std::string Where(int scene, std::size_t variant, std::size_t answer) {
  return "question " + std::to_string(scene) + " variant " + std::to_string(variant) + " answer " +
         std::to_string(answer + 1) + ": ";
}

// The interpreter finds a question by (scene - 1) / 2 and poses at most five rows; a table
// that breaks either would misbehave only deep into a run, so it fails here instead.
std::vector<Question> Build() {
  const std::vector<QuestionSource>& source = QuestionnaireTable();
  std::vector<Question> questions;
  questions.reserve(source.size());
  for (std::size_t i = 0; i < source.size(); ++i) {
    const QuestionSource& qs = source[i];
    // Keeps the index rule: entry 0 must be scene 1, entry 1 scene 3, entry 59 scene 119. A
    // missing or swapped question is caught at the first entry that doesn't fit.
    if (qs.Scene != static_cast<int>(2 * i + 1)) {
      throw std::logic_error("question " + std::to_string(qs.Scene) + " is out of order");
    }
    if (qs.Variants.empty() || qs.Variants.size() > 2) {
      throw std::logic_error("question " + std::to_string(qs.Scene) + " needs one or two variants");
    }
    Question question{qs.Scene, {}};
    for (std::size_t v = 0; v < qs.Variants.size(); ++v) {
      const VariantSource& vs = qs.Variants[v];
      if (vs.Answers.size() < 2 || vs.Answers.size() > 5) {
        throw std::logic_error("question " + std::to_string(qs.Scene) + " variant " +
                               std::to_string(v) + " needs two to five answers");
      }
      Variant variant{Sjis(vs.Question), {}};
      for (std::size_t a = 0; a < vs.Answers.size(); ++a) {
        std::vector<Effect> effects;
        try {
          effects = ParseEffects(vs.Answers[a].Effects);
        } catch (const std::invalid_argument& e) {
          throw std::invalid_argument(Where(qs.Scene, v, a) + e.what());
        }
        variant.Answers.push_back({Sjis(vs.Answers[a].Text), std::move(effects)});
      }
      question.Variants.push_back(std::move(variant));
    }
    questions.push_back(std::move(question));
  }
  return questions;
}

}  // namespace

const std::vector<Question>& Questionnaire() {
  // If Build() throws, the static stays uninitialised and the next call builds again.
  static const std::vector<Question> questions = Build();
  return questions;
}

}  // namespace qb
