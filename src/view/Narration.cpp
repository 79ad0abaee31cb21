// The narration rows at the top of the picture: each text is drawn once into eight bitmaps of
// rising brightness and then wiped in from the left over seventeen frames.
#include <algorithm>
#include <array>
#include <cstdint>
#ifdef QB_CHECK_CACHES
#include <cstdio>
#include <cstdlib>
#include <cstring>
#endif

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

constexpr int kNarrationWidth = 640, kNarrationHeight = 40;
// The wipe's rectangle reaches far below the bitmap, which clips it.
constexpr int kWipeBottom = 250;

// The rows [top, bottom) written since the bitmap's change count was `wiped`, right after it
// turned black. False when the bitmap is held: then it took neither the black nor the text,
// and what it holds is not known.
bool RowsWritten(const Bitmap& b, std::uint64_t wiped, int& top, int& bottom) {
  if (b.DrawingHeld()) return false;
  top = b.Height();
  bottom = 0;
  for (int y = 0; y < b.Height(); ++y) {
    if (b.RowChanges()[y] > wiped) {
      top = std::min(top, y);
      bottom = y + 1;
    }
  }
  top = std::min(top, bottom);
  return true;
}

#ifdef QB_CHECK_CACHES
// The test build checks that the rows outside the last text's are black indeed, and ends the
// program where they are not.
void CheckBlackOutside(const Bitmap& b, int top, int bottom) {
  for (int y = 0; y < b.Height(); ++y) {
    if (y >= top && y < bottom) continue;
    // A row is black when its first byte is and every byte equals the next: one comparison
    // of the row with itself one byte on, in place of a loop over its bytes.
    const std::uint8_t* row = b.Row(y);
    const std::size_t bytes = b.Stride();
    if (bytes > 0 && (row[0] != 0 || std::memcmp(row, row + 1, bytes - 1) != 0)) {
      std::fprintf(stderr, "qb: cache mismatch in the rows of a narration text: row %d\n", y);
      std::abort();
    }
  }
}
#endif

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
    b.SetSize(kNarrationWidth, kNarrationHeight);
    Canvas& c = b.Canvas();
    c.Brush.SetColor(clBlack);
    c.Pen.Color = c.Brush.Color();
    // The whole bitmap turns black; where only the rows of the last text can be anything
    // else, they alone are wiped, with the same black fill and outline.
    NarrationInk& ink =
        narrationInk_[static_cast<std::size_t>(Row) * bank::kBrightnessSteps + s - 1];
    if (ink.Picture == b.Serial() && ink.Changes == b.Changes() && ink.Picture != 0) {
#ifdef QB_CHECK_CACHES
      CheckBlackOutside(b, ink.Top, ink.Bottom);
#endif
      if (ink.Top < ink.Bottom) c.Rectangle(0, ink.Top, kNarrationWidth, ink.Bottom);
    } else {
      c.Rectangle(0, 0, kNarrationWidth, kWipeBottom);
    }
    const std::uint64_t wiped = b.Changes();
    c.Font.Size = Size;
    c.Font.Bold = true;
    auto level = static_cast<std::uint8_t>(32 * s - 1);
    c.Font.Color = MakeColour(level, level, level);
    c.TextOut(0, 0, Text);
    int top = 0, bottom = 0;
    ink = RowsWritten(b, wiped, top, bottom) ? NarrationInk{b.Serial(), b.Changes(), top, bottom}
                                             : NarrationInk{};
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
