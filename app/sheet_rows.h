// The rows of the score sheet: which rows take a score and in what order,
// their labels, the upper bonus, and how a row's text holds its score.
#pragma once

#include <windows.h>

#include "app/control_map.h"

// Categories in sheet order: Ones to Sixes (the upper categories, whose
// points make the subtotal), then One Pair to Quintro.
constexpr int CategoryCount = 15;
constexpr int UpperCategoryCount = 6;
// The bonus comes with an upper subtotal of at least this.
constexpr int BonusSubtotal = 64;
constexpr int UpperBonus = 50;

// The row of category `category` (0 to CategoryCount - 1) and back; -1 for
// no category, or for a row that takes no score.
int CategoryRow(int category);
int RowCategory(int rowId);

// The label of a row of the sheet, totals included; NULL for no row.
LPCWSTR RowLabel(int rowId);

// A row's text is its label, and once scored a TAB and the score. The
// score of `row`; *filled tells whether it has one.
LONG ReadRowScore(HWND row, BOOL* filled);
// Ends `text` at its label and returns its score's text; NULL (and `text`
// left alone) when it has none.
LPWSTR SplitRowText(LPWSTR text);
