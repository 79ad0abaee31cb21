#pragma once
// The answer rows as a player sees them on the 512 x 384 picture, written out here on the test
// side on purpose: the tests aim at the rows with their own numbers, so a change to the game's
// row constants shows up as a failing click instead of moving the tests along with it.

namespace qb::test {

// Row k (1 to 5) is the band of picture rows [38k, 38k + 38); row 0 is the narration's line.
constexpr int kRowHeight = 38;
constexpr int kRowCount = 5;
// The grey bar under the row the pointer is on reaches from x 0 to this.
constexpr int kBarWidth = 330;

constexpr int RowTop(int k) { return kRowHeight * k; }
constexpr int RowMiddle(int k) { return RowTop(k) + kRowHeight / 2; }
// The row a picture y falls in (0 above the first answer row).
constexpr int RowOf(int y) { return y / kRowHeight; }
// The first picture row below row 5: no answer row from here down.
constexpr int kBelowRows = RowTop(kRowCount + 1);
// Half way across the bar: where the keys aim.
constexpr int kBarMiddle = kBarWidth / 2;

// Row k's answer is written from x kTextLeft with the top of its text at TextTop(k); its glyphs
// reach down to TextBottom(k) at most.
constexpr int kTextLeft = 12;
constexpr int TextTop(int k) { return RowTop(k) + 13; }
constexpr int TextBottom(int k) { return RowTop(k) + 26; }

}  // namespace qb::test
