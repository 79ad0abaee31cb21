// The narration rows at the top of the picture: each text is drawn once, in white, and then
// wiped in from the left over seventeen frames, brightening from a dark grey.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#ifdef QB_CHECK_CACHES
#include <cstdio>
#include <cstdlib>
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
// Step s shows the text in grey level 32s - 1. Each level has the bits of every level below it
// and white has them all, so the text drawn once in white and ANDed with the step's level is
// the text drawn in that level: the row keeps one bitmap, the one of its last step, and each
// pass combines it through the step's grey instead of keeping eight.
constexpr int kWhiteStep = bank::kBrightnessSteps;
Colour StepLevel(int step) {
  const auto level = static_cast<std::uint8_t>(32 * step - 1);
  return MakeColour(level, level, level);
}
// The wipe's rectangle reaches far below the bitmap, which clips it.
constexpr int kWipeBottom = 250;

// Where the bitmap holds anything but black since its change count was `wiped`, right after it
// turned black: the rows [top, bottom) written since, and the columns before `right` in them.
// False when the bitmap is held: then it took neither the black nor the text, and what it
// holds is not known.
bool InkWritten(const Bitmap& b, std::uint64_t wiped, int& top, int& bottom, int& right) {
  if (b.DrawingHeld()) return false;
  top = b.Height();
  bottom = 0;
  right = 0;
  for (int y = 0; y < b.Height(); ++y) {
    if (b.RowChanges()[y] <= wiped) continue;
    top = std::min(top, y);
    bottom = y + 1;
    // The last byte that is not black, looked for eight at a time from the row's end.
    const std::uint8_t* row = b.Row(y);
    std::size_t end = b.Stride(), known = 3 * static_cast<std::size_t>(right);
    while (end >= known + 8) {
      std::uint64_t word;
      std::memcpy(&word, row + end - 8, 8);
      if (word != 0) break;
      end -= 8;
    }
    while (end > known && row[end - 1] == 0) --end;
    if (end > known) right = static_cast<int>((end + 2) / 3);
  }
  top = std::min(top, bottom);
  return true;
}

#ifdef QB_CHECK_CACHES
// The test build checks that the rows outside the last text's are black indeed, and ends the
// program where they are not.
void CheckBlackOutside(const Bitmap& b, int top, int bottom, int right) {
  for (int y = 0; y < b.Height(); ++y) {
    // The row's bytes from the first that may be ink on (all of them outside the text's
    // rows) are black when the first is and every one equals the next: one comparison of the
    // bytes with themselves one byte on, in place of a loop over them.
    const std::size_t from = (y >= top && y < bottom) ? 3 * static_cast<std::size_t>(right) : 0;
    const std::uint8_t* row = b.Row(y) + from;
    const std::size_t bytes = b.Stride() > from ? b.Stride() - from : 0;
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
  Bitmap& b = Bitmaps[bank::NarrationRow(Row, kWhiteStep)];
  b.SetSize(kNarrationWidth, kNarrationHeight);
  Canvas& c = b.Canvas();
  c.Brush.SetColor(clBlack);
  c.Pen.Color = c.Brush.Color();
  // The whole bitmap turns black; where only the rows of the last text can be anything else,
  // they alone are wiped, with the same black fill and outline.
  NarrationInk& ink = narrationInk_[Row];
  if (InkStands(Row)) {
#ifdef QB_CHECK_CACHES
    CheckBlackOutside(b, ink.Top, ink.Bottom, ink.Right);
#endif
    if (ink.Top < ink.Bottom) c.Rectangle(0, ink.Top, kNarrationWidth, ink.Bottom);
  } else {
    c.Rectangle(0, 0, kNarrationWidth, kWipeBottom);
  }
  const std::uint64_t wiped = b.Changes();
  c.Font.Size = Size;
  c.Font.Bold = true;
  c.Font.Color = StepLevel(kWhiteStep);
  c.TextOut(0, 0, Text);
  int top = 0, bottom = 0, right = 0;
  ink = InkWritten(b, wiped, top, bottom, right)
            ? NarrationInk{b.Serial(), b.Changes(), top, bottom, right}
            : NarrationInk{};
}

bool TForm1::InkStands(int Row) const {
  const Bitmap& b = Bitmaps[bank::NarrationRow(Row, kWhiteStep)];
  const NarrationInk& ink = narrationInk_[static_cast<std::size_t>(Row)];
  return ink.Picture != 0 && ink.Picture == b.Serial() && ink.Changes == b.Changes();
}

void TForm1::RevealNarration() {
  for (int r = 0; r < bank::kNarrationRows; ++r) {
    int32 n = NarrationStep[r];
    if (n < 1) continue;
    // The strip, and of it only what can hold the text's pixels: ORing black changes nothing.
    int top = 0, height = kRows[r].StripHeight, width = 32 * n;
    if (InkStands(r)) {
      const NarrationInk& ink = narrationInk_[static_cast<std::size_t>(r)];
      top = ink.Top;
      height = std::min(height, ink.Bottom) - top;
      width = std::min(width, ink.Right);
    }
    if (height > 0 && width > 0) {
      BitBlt(Bitmaps[bank::ComposedBackground], 2, kRows[r].Top + top, width, height,
             Bitmaps[bank::NarrationRow(r, kWhiteStep)], 0, top, RasterOp::PaintThroughBrush,
             StepLevel(std::min(n, bank::kBrightnessSteps)));
    }
    NarrationStep[r] += 1;
    // Kept as designed: the strip reaches the picture's right edge from pass 16 on, so only
    // the first 510 pixels of a row's text are ever shown.
    if (32 * n > kPictureWidth) NarrationStep[r] = 0;
  }
}

}  // namespace qb
