// The twelve-line message log in the lower-left corner, newest line on top.
#include <array>

#include "shell/TForm1.h"

namespace qb {
namespace {

// The colour of each kind of line (logkind in Unit1.h), so that good and bad news read at a
// glance; indexed by the kind.
constexpr std::array<Colour, logkind::kKinds> kLogColours = {
    0x808080,  // 0 Notice: grey
    0xFFFF00,  // 1 GoodNews: aqua
    0x00FF00,  // 2 ItemGained: green
    0x0000FF,  // 3 BadNews: red
    0xFF00FF,  // 4 LevelGained: magenta
    0xFF99FF,  // 5 AffinityRose: pink
    0x0066CC,  // 6 DamageDealt: orange
    0x66CCCC,  // 7 ArkRose: khaki
    0x6666CC,  // 8 EnemyAction: dull red
};

}  // namespace

void TForm1::AddLog(int32 kind, const std::string& text) {
  for (int i = kLogLines - 1; i >= 1; --i) {
    LogText[i + 1] = LogText[i];
    LogKind[i + 1] = LogKind[i];
  }
  LogText[1] = text;
  LogKind[1] = kind;
}

void TForm1::DrawLog() {
  Canvas& c = cg.Canvas();
  // A solid brush writes every line on black cells, so the log reads over any background.
  c.Brush.SetColor(clBlack);
  for (int i = 1; i <= kLogLines; ++i) {
    // Kept as designed: a kind outside the table sets no colour, so such a line takes the
    // colour of the line drawn before it.
    if (LogKind[i] >= 0 && LogKind[i] < logkind::kKinds) c.Font.Color = kLogColours[LogKind[i]];
    c.TextOut(2, 233 + 13 * (i - 1), LogText[i]);
  }
}

}  // namespace qb
