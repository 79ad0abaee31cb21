// The narration rows at the top of the picture: each text is drawn once into eight bitmaps of
// rising brightness and then wiped in from the left over seventeen frames.
#include <algorithm>
#include <array>

#include "platform/BlockCopy.h"
#include "shell/TForm1.h"

namespace qb {
namespace {

struct NarrationRow {
  int Top;          // y on the composed background
  int StripHeight;  // rows copied per pass; taller than the gap to the next row, which does no
                    // harm because strips are ORed and the row bitmaps are black elsewhere
};

constexpr std::array<NarrationRow, bank::kNarrationRows> kRows = {
    {{2, 22}, {17, 37}, {42, 40}, {62, 40}, {82, 40}}};

}  // namespace

void TForm1::Narrate(int Row, const std::string& Text) {
  SetNarration(static_cast<std::uint8_t>(Row), 10, Text);
}

void TForm1::SetNarration(std::uint8_t Row, std::uint8_t Size, const std::string& Text) {
  if (Row >= bank::kNarrationRows) return;
  if (OnSetNarration) OnSetNarration(Row, Text);
  // Only row 0 wipes the composed background. Kept as designed: a text set on another row is
  // ORed over whatever that row showed before.
  if (Row == 0) CopyBackgroundPage();
  NarrationStep[Row] = 1;
  for (int s = 1; s <= bank::kBrightnessSteps; ++s) {
    Bitmap& b = Bitmaps[bank::NarrationRow(Row, s)];
    b.SetSize(640, 40);
    Canvas& c = b.Canvas();
    c.Brush.SetColor(clBlack);
    c.Pen.Color = c.Brush.Color();
    c.Rectangle(0, 0, 640, 250);
    c.Font.Size = Size;
    c.Font.Bold = true;
    auto level = static_cast<std::uint8_t>(32 * s - 1);
    c.Font.Color = MakeColour(level, level, level);
    c.TextOut(0, 0, Text);
  }
}

void TForm1::RevealNarration() {
  for (int r = 0; r < bank::kNarrationRows; ++r) {
    int32 n = NarrationStep[r];
    if (n < 1) continue;
    BitBlt(Bitmaps[bank::ComposedBackground], 2, kRows[r].Top, 32 * n, kRows[r].StripHeight,
           Bitmaps[bank::NarrationRow(r, std::min(n, bank::kBrightnessSteps))], 0, 0,
           RasterOp::Paint);
    NarrationStep[r] += 1;
    // Kept as designed: the strip reaches the picture's right edge from pass 16 on, so only
    // the first 510 pixels of a row's text are ever shown.
    if (32 * n > kPictureWidth) NarrationStep[r] = 0;
  }
}

}  // namespace qb
