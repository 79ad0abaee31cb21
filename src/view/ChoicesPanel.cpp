// The five answer rows, the log and the enemy line, drawn over every frame while a run is on.
#include "platform/Cp932.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

constexpr Colour kGrey = 0x808080;

}  // namespace

void TForm1::AskQuestion(const std::string& A1, const std::string& A2, const std::string& A3,
                         const std::string& A4, const std::string& A5) {
  PlayWave("3.wav");
  Answer[1] = A1;
  Answer[2] = A2;
  Answer[3] = A3;
  Answer[4] = A4;
  Answer[5] = A5;
  AnswerMode = answermode::OnShow;
  AnswerIndex = 0;
}

bool TForm1::RowHoldsChoice(int32 row) const {
  return AnswerMode == answermode::OnShow && row >= 1 && row <= kAnswerRows && !Answer[row].empty();
}

void TForm1::DrawChoices() {
  Canvas& c = cg.Canvas();
  c.Brush.SetStyle(BrushStyle::Clear);
  c.Font.Bold = true;
  c.Font.Color = clWhite;
  c.Font.Name = Font::DefaultName();

  if (AnswerMode == answermode::OnShow) {
    c.Pen.Color = kGrey;
    c.Brush.SetColor(kGrey);
    constexpr int32 h = kAnswerRowHeight;
    int32 r = MouseY / h;
    // Kept as designed: the bar's outline takes whatever pen width the canvas holds, 4 once
    // a frame has drawn the divider lines, 1 before that.
    if (r >= 1 && r <= kAnswerRows) c.Rectangle(0, h * r, kAnswerBarWidth, h * r + h);
    c.Brush.SetStyle(BrushStyle::Clear);
    c.Pen.Color = clWhite;
    c.Pen.Width = 4;
    // A divider above every row and one below the last. A picture whose drawing is held takes
    // no line: the shimmer moves on by the bits the lines would have drawn all the same, and
    // the pen ends where the last line would have left it.
    constexpr int kSegments = 64, kSegmentWidth = 5;
    if (cg.DrawingHeld()) {
      shimmer_.Skip((kAnswerRows + 1) * (kSegments + 1));
      c.MoveTo(kSegmentWidth * kSegments + kSegmentWidth,
               h * (kAnswerRows + 1) - 1 + shimmer_.LastBit());
    } else {
      for (int i = 1; i <= kAnswerRows + 1; ++i) {
        c.MoveTo(0, h * i);
        for (int j = 0; j <= kSegments; ++j)
          c.LineTo(kSegmentWidth * j + kSegmentWidth, h * i - 1 + shimmer_.Bit());
      }
    }
    for (int k = 1; k <= kAnswerRows; ++k) c.TextOut(12, h * k + 13, Answer[k]);
  }

  DrawLog();

  if (EnemyPresent != 0) {
    static const std::string kAttack = Sjis(" 攻:"), kDefence = Sjis(" 防:"),
                             kIntellect = Sjis(" 知:"), kSpirit = Sjis(" 精:");
    c.Font.Size = 11;
    c.Font.Color = clWhite;
    c.Brush.SetStyle(BrushStyle::Clear);
    c.TextOut(2, 17,
              "HP:" + std::to_string(EnemyHp) + kAttack + std::to_string(EnemyAttack) + kDefence +
                  std::to_string(EnemyDefence) + kIntellect + std::to_string(EnemyIntellect) +
                  kSpirit + std::to_string(EnemySpirit));
    c.Font.Size = 9;
  }

  RevealNarration();
}

}  // namespace qb
