/*
 * Maps score categories to row identifiers and back, and takes a row's text apart into label and
 * score. The two blocks of scoring rows are mapped separately because BonusRow lies between them.
 */
#include "app/sheet_rows.h"

enum { RowTextSize = 32 };

int CategoryRow(int category) {
    if (category < 0 || category >= CategoryCount) return -1;
    // Category 5 gives row 1011 and category 6 gives 1013, stepping over 1012.
    return category < UpperCategoryCount ? OnesRow + category : OnePairRow + (category - UpperCategoryCount);
}

int RowCategory(int rowId) {
    if (rowId >= OnesRow && rowId <= SixesRow) return rowId - OnesRow;
    if (rowId >= OnePairRow && rowId <= QuintroRow) return UpperCategoryCount + (rowId - OnePairRow);
    return -1;
}

LPCWSTR RowLabel(int rowId) {
    static const WCHAR* const CategoryLabels[CategoryCount] = {
        TEXT("Ones"),           TEXT("Twos"),           TEXT("Threes"),          TEXT("Fours"),
        TEXT("Fives"),          TEXT("Sixes"),          TEXT("One Pair"),        TEXT("Two Pair"),
        TEXT("Three Of A Kind"), TEXT("Four Of A Kind"), TEXT("Small Straight"), TEXT("Large Straight"),
        TEXT("Full House"),     TEXT("Chance"),         TEXT("Quintro"),
    };
    if (rowId == BonusRow) return TEXT("Bonus");
    if (rowId == SubTotalRow) return TEXT("SubTotal");
    if (rowId == ScoreRow) return TEXT("Score");
    int category = RowCategory(rowId);
    return category < 0 ? NULL : CategoryLabels[category];
}

LONG ReadRowScore(HWND row, BOOL* filled) {
    WCHAR text[RowTextSize];
    *filled = 0;
    if (GetWindowTextW(row, text, RowTextSize) == 0) return 0;
    LPWSTR score = SplitRowText(text);
    // No TAB means not yet scored; *filled stays 0, which tells this row from one scored with 0
    // points.
    if (!score) return 0;
    *filled = 1;
    return (LONG)wcstol(score, NULL, 10);
}

// Splits in place: the result points into `text` and lasts only as long as that buffer.
LPWSTR SplitRowText(LPWSTR text) {
    WCHAR* tab = wcschr(text, TEXT('\t'));
    if (!tab) return NULL;
    *tab = 0;
    return tab + 1;
}
