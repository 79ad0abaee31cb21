#pragma once
// The answer panel as the game's picture shows it: its dividers, the answers' text, the grey bar
// under the pointer, the enemy line of a battle. Rows and dividers are placed by the tests' own
// geometry of the rows (testkit/AnswerRows.h).
#include <vector>

#include "e2e/Pictures.h"

namespace qb::e2e {

// The dividers are white lines across the columns 0 to kDividerWidth - 1, one at the top of
// each answer row and a sixth under row 5.
constexpr int kDividerWidth = 324;

// Share of the dividers' columns with white within a few pixels of the top of row i: divider i.
double DividerCoverage(const Shot& picture, int i);
// The first divider is drawn: the answer rows are on show.
bool AnswersOnShow(const Shot& picture);
// Row k (1 to 5) has white text pixels in its text area.
bool RowHasText(const Shot& picture, int k);
// The rows with an answer in them, top to bottom.
std::vector<int> RowsWithText(const Shot& picture);
// The white pixels of the five answer texts: two pictures with the same answers agree here.
std::vector<bool> AnswerInk(const Shot& picture);
// The enemy line: "HP:" in white at 11 points with its top-left corner at (2, 17).
bool EnemyLineShown(const Shot& picture);
// The grey bar under the pointer is on answer row k.
bool BarOnRow(const Shot& picture, int k);
// The answer row the bar is on, or 0 when none shows it.
int BarRow(const Shot& picture);

}  // namespace qb::e2e
