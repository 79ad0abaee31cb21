// The twelve-line message log in the lower-left corner, newest line on top.
#include <array>

#include "shell/TForm1.h"

namespace qb {
namespace {

// The colour of each kind of line, so that good and bad news read at a glance.
constexpr std::array<Colour, 9> kLogColours = {
    0x808080,  // 0 grey: neutral notices, the answer just chosen, headings, spacers
    0xFFFF00,  // 1 aqua: a figure rose, a successful escape
    0x00FF00,  // 2 green: an item obtained
    0x0000FF,  // 3 red: a figure fell, an item lost, a failed escape
    0xFF00FF,  // 4 magenta: a level gained
    0xFF99FF,  // 5 pink: the affinity rose
    0x0066CC,  // 6 orange: damage dealt to the enemy
    0x66CCCC,  // 7 khaki: ARK rose
    0x6666CC,  // 8 dull red: the enemy's action
};

}  // namespace

void TForm1::AddLog(int32 kind, const std::string& text) {
  for (int i = 11; i >= 1; --i) {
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
  for (int i = 1; i <= 12; ++i) {
    // Kept as designed: a kind outside the table sets no colour, so such a line takes the
    // colour of the line drawn before it.
    if (LogKind[i] >= 0 && LogKind[i] <= 8) c.Font.Color = kLogColours[LogKind[i]];
    c.TextOut(2, 233 + 13 * (i - 1), LogText[i]);
  }
}

}  // namespace qb
