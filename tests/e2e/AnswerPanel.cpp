/*
 * Reads the state of the answer rows off a screenshot by testing pixels at fixed places. The text
 * checks share one scan of a row's text area, and the whole-panel functions run the one-row checks
 * over rows 1 to kRowCount.
 */
#include "e2e/AnswerPanel.h"

#include "testkit/AnswerRows.h"

namespace qb::e2e {

using test::RowMiddle;
using test::RowTop;

namespace {

constexpr int kTextRight = 320;  // where the text area of a row ends, well inside the bar

// Each pixel of row k's text area, row by row.
template <typename Visit>
void ForTextArea(int k, Visit visit) {
  for (int y = test::TextTop(k); y <= test::TextBottom(k); ++y)
    for (int x = test::kTextLeft; x <= kTextRight; ++x) visit(x, y);
}

}  // namespace

double DividerCoverage(const Shot& p, int i) {
  int covered = 0;
  for (int x = 0; x < kDividerWidth; ++x) {
    // Eight lines are searched, from 4 above the row's top to 3 below, and the break counts a
    // column once however many of them are white.
    for (int y = RowTop(i) - 4; y <= RowTop(i) + 3; ++y) {
      if (y >= 0 && y < p.Height && p.White(x, y)) {
        ++covered;
        break;
      }
    }
  }
  return static_cast<double>(covered) / kDividerWidth;
}

bool AnswersOnShow(const Shot& p) { return DividerCoverage(p, 1) > 0.95; }

bool RowHasText(const Shot& p, int k) {
  int white = 0;
  ForTextArea(k, [&](int x, int y) { white += p.White(x, y) ? 1 : 0; });
  // One to four stray white pixels still count as an empty row.
  return white >= 5;
}

std::vector<int> RowsWithText(const Shot& p) {
  std::vector<int> rows;
  for (int k = 1; k <= test::kRowCount; ++k)
    if (RowHasText(p, k)) rows.push_back(k);
  return rows;
}

std::vector<bool> AnswerInk(const Shot& p) {
  std::vector<bool> ink;
  // The scan order is fixed, so equal positions in two results are the same pixel and the vectors
  // can be compared directly.
  for (int k = 1; k <= test::kRowCount; ++k)
    ForTextArea(k, [&](int x, int y) { ink.push_back(p.White(x, y)); });
  return ink;
}

bool EnemyLineShown(const Shot& p) { return TextMatch(p, 2, 17, "HP:", 11, clWhite) > 0.9; }

bool BarOnRow(const Shot& p, int k) { return p.At(6, RowMiddle(k)) == Rgb{128, 128, 128}; }

int BarRow(const Shot& p) {
  // Should several rows match, the lowest-numbered is returned.
  for (int k = 1; k <= test::kRowCount; ++k)
    if (BarOnRow(p, k)) return k;
  return 0;
}

}  // namespace qb::e2e
