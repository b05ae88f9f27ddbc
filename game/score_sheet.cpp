/*
 * Keeps the score sheet in the texts of the row controls: a row is open while it shows a bare
 * label, and filled once a TAB and a number follow. A score starts as tentative text that can be
 * cut off again; UpdateTotals then counts it like any other. The totals are read back from their
 * own rows, so they are only as fresh as the last UpdateTotals.
 */
#include "game/score_sheet.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "game/scoring.h"

enum { RowTextSize = 32, UpperBonusThreshold = 63, UpperBonus = 50, CategoryRows = 15 };

// The flag, not the value, tells an open row from one scored with 0: a bare "Ones" gives 0 and not
// filled, "Ones", TAB, "0" gives 0 and filled.
LONG ReadRowScore(HWND row, BOOL* filled) {
    WCHAR text[RowTextSize];
    *filled = 0;
    if (GetWindowTextW(row, text, RowTextSize) == 0) return 0;
    WCHAR* tab = wcschr(text, TEXT('\t'));
    if (!tab) return 0;
    *filled = 1;
    return (LONG)wcstol(tab + 1, NULL, 10);
}

BOOL PlaceTentative(HWND row, int rowId) {
    WCHAR text[RowTextSize];
    WCHAR score[RowTextSize];
    int length = GetWindowTextW(row, text, RowTextSize);
    if (length == 0) return FALSE;
    // A TAB means the row already holds a score, tentative or committed; neither may be
    // overwritten.
    if (wcschr(text, TEXT('\t'))) return FALSE;
    wsprintfW(score, TEXT("\t%d"), (int)CategoryScore(GetParent(row), rowId));
    // The label and the score always fit: the longest row text has 18 units.
    if (length + lstrlenW(score) >= RowTextSize) return FALSE;
    wcscat(text, score);
    SetWindowTextW(row, text);
    return TRUE;
}

// Cuts off committed scores too, since both kinds look the same, so callers must pass only the
// pending row.
BOOL ClearTentative(HWND row) {
    WCHAR text[RowTextSize];
    if (GetWindowTextW(row, text, RowTextSize) == 0) return FALSE;
    WCHAR* tab = wcschr(text, TEXT('\t'));
    if (!tab) return FALSE;
    *tab = 0;
    SetWindowTextW(row, text);
    return TRUE;
}

// The game's own figures stay far below the limits; rows whose texts were
// set by hand may hold any 32-bit number, so sums are taken wider and what
// does not fit is clamped.
static LONG ClampToLong(LONGLONG value) {
    if (value > MAXLONG) return MAXLONG;
    // Written as a subtraction because 2147483648 itself does not fit in a LONG.
    if (value < -(LONGLONG)MAXLONG - 1) return -MAXLONG - 1;
    return (LONG)value;
}

BOOL UpdateTotals(HWND dialog) {
    LONGLONG upperSum = 0, lowerSum = 0;
    LONG upper, bonus = 0;
    int filledRows = 0;
    BOOL filled;
    WCHAR text[RowTextSize];
    for (int id = OnesRow; id <= SixesRow; ++id) {
        upperSum += ReadRowScore(GetDlgItem(dialog, id), &filled);
        if (filled) filledRows++;
    }
    upper = ClampToLong(upperSum);
    if (upper > UpperBonusThreshold) bonus = UpperBonus;
    for (int id = OnePairRow; id <= QuintroRow; ++id) {
        lowerSum += ReadRowScore(GetDlgItem(dialog, id), &filled);
        if (filled) filledRows++;
    }
    // A zero subtotal or bonus writes nothing and leaves the row as it was, so ResetScoreSheet has
    // to strip the last game's figures.
    if (upper != 0) {
        wsprintfW(text, TEXT("SubTotal \t%d"), (int)upper);
        SetDlgItemTextW(dialog, SubTotalRow, text);
    }
    if (bonus != 0) {
        wsprintfW(text, TEXT("Bonus \t%d"), (int)bonus);
        SetDlgItemTextW(dialog, BonusRow, text);
    }
    wsprintfW(text, TEXT("Score \t%d"), (int)ClampToLong(upperSum + bonus + lowerSum));
    SetDlgItemTextW(dialog, ScoreRow, text);
    return filledRows == CategoryRows ? 1 : 0;
}

LONG GetTotalScore(void) {
    BOOL filled;
    return ReadRowScore(GetDlgItem(AppState.MainWindow, ScoreRow), &filled);
}

LONG GetUpperSubtotal(void) {
    BOOL filled;
    return ReadRowScore(GetDlgItem(AppState.MainWindow, SubTotalRow), &filled);
}

// The bonus stays in the difference: 70 above, 50 bonus and 100 below give 220 - 70 = 150.
LONG GetLowerTotal(void) { return ClampToLong((LONGLONG)GetTotalScore() - GetUpperSubtotal()); }

BOOL ResetScoreSheet(HWND dialog) {
    static const struct {
        int id;
        LPCWSTR label;
    } rows[] = {
        {1006, TEXT("Ones")},          {1007, TEXT("Twos")},           {1008, TEXT("Threes")},
        {1009, TEXT("Fours")},         {1010, TEXT("Fives")},          {1011, TEXT("Sixes")},
        {1012, TEXT("Bonus")},         {1022, TEXT("SubTotal")},       {1023, TEXT("Score")},
        {1013, TEXT("One Pair")},      {1014, TEXT("Two Pair")},       {1015, TEXT("Three Of A Kind")},
        {1016, TEXT("Four Of A Kind")}, {1017, TEXT("Small Straight")}, {1018, TEXT("Large Straight")},
        {1019, TEXT("Full House")},    {1020, TEXT("Chance")},         {1021, TEXT("Quintro")},
    };
    AppState.PendingCategory = 0;
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) ShowWindow(GetDlgItem(dialog, id), SW_SHOWNORMAL);
    for (const auto& row : rows) SetDlgItemTextW(dialog, row.id, row.label);
    return TRUE;
}

int NeighbourOpenRow(HWND dialog, int fromRow, BOOL forward) {
    static const int SheetOrder[] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014,
                                     1015, 1016, 1017, 1018, 1019, 1020, 1021};
    const int count = (int)(sizeof SheetOrder / sizeof SheetOrder[0]);
    // Starts just outside the list, so a fromRow that is not in it, such as 0, finds the first or
    // last open row. From 1011 forward the next candidate is 1013, as the bonus row is not listed.
    // The search stops at either end without wrapping.
    int at = forward ? -1 : count;
    for (int i = 0; i < count; ++i)
        if (SheetOrder[i] == fromRow) at = i;
    for (at += forward ? 1 : -1; at >= 0 && at < count; at += forward ? 1 : -1) {
        BOOL filled;
        ReadRowScore(GetDlgItem(dialog, SheetOrder[at]), &filled);
        if (!filled) return SheetOrder[at];
    }
    return 0;
}
