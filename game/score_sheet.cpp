/*
 * Keeps the scores in the row controls' window texts and works out the totals from them. A
 * tentative score has the same form as a placed one, a TAB and a number; only
 * AppState.ScorePending and PendingCategory tell them apart. PlaceTentative and ClearTentative add
 * and cut that part. UpdateTotals sums the rows, a tentative one included, into the total rows,
 * which GetTotalScore and GetUpperSubtotal read back, so those two are only as recent as the last
 * UpdateTotals.
 */
#include "game/score_sheet.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"
#include "game/scoring.h"

enum { RowTextSize = 32 };

BOOL PlaceTentative(HWND row, int rowId) {
    WCHAR text[RowTextSize];
    WCHAR score[RowTextSize];
    int length = GetWindowTextW(row, text, RowTextSize);
    if (length == 0) return FALSE;
    // A TAB means the row already has a score, placed or tentative. The FALSE makes TapCategory
    // leave the sheet as it is.
    if (wcschr(text, TEXT('\t'))) return FALSE;
    wsprintfW(score, TEXT("\t%d"), (int)CategoryScore(GetParent(row), rowId));
    // The label and the score always fit: the longest row text has 18 units.
    if (length + lstrlenW(score) >= RowTextSize) return FALSE;
    wcscat(text, score);
    SetWindowTextW(row, text);
    return TRUE;
}

BOOL ClearTentative(HWND row) {
    WCHAR text[RowTextSize];
    if (GetWindowTextW(row, text, RowTextSize) == 0) return FALSE;
    if (!SplitRowText(text)) return FALSE;
    SetWindowTextW(row, text);
    return TRUE;
}

// The game's own figures stay far below the limits; rows whose texts were
// set by hand may hold any 32-bit number, so sums are taken wider and what
// does not fit is clamped.
static LONG ClampToLong(LONGLONG value) {
    if (value > MAXLONG) return MAXLONG;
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
    if (upper >= BonusSubtotal) bonus = UpperBonus;
    for (int id = OnePairRow; id <= QuintroRow; ++id) {
        lowerSum += ReadRowScore(GetDlgItem(dialog, id), &filled);
        if (filled) filledRows++;
    }
    // A zero subtotal or bonus is not written: the row keeps the text it had, which after
    // ResetScoreSheet is the bare label.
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
    // Rows count by their filled flag, not by their points, so a row scored 0 still brings the
    // game nearer its end.
    return filledRows == CategoryCount ? 1 : 0;
}

LONG GetTotalScore(void) {
    BOOL filled;
    return ReadRowScore(GetDlgItem(AppState.MainWindow, ScoreRow), &filled);
}

LONG GetUpperSubtotal(void) {
    BOOL filled;
    return ReadRowScore(GetDlgItem(AppState.MainWindow, SubTotalRow), &filled);
}

// Whatever the total holds beyond the upper subtotal, an earned bonus included.
LONG GetLowerTotal(void) { return ClampToLong((LONGLONG)GetTotalScore() - GetUpperSubtotal()); }

BOOL ResetScoreSheet(HWND dialog) {
    // The upper rows and their totals first, then the lower rows.
    static const int rows[] = {OnesRow,  OnesRow + 1, OnesRow + 2, OnesRow + 3, OnesRow + 4, SixesRow,
                               BonusRow, SubTotalRow, ScoreRow};
    AppState.PendingCategory = 0;
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) ShowWindow(GetDlgItem(dialog, id), SW_SHOWNORMAL);
    for (int id : rows) SetDlgItemTextW(dialog, id, RowLabel(id));
    for (int id = OnePairRow; id <= QuintroRow; ++id) SetDlgItemTextW(dialog, id, RowLabel(id));
    return TRUE;
}

int NeighbourOpenRow(HWND dialog, int fromRow, BOOL forward) {
    int at = RowCategory(fromRow);
    // A `fromRow` that is no category starts just outside the sheet, so the first step lands on
    // index 0 going forward or CategoryCount - 1 going back. The search stops at the ends and does
    // not wrap.
    if (at < 0) at = forward ? -1 : CategoryCount;
    for (at += forward ? 1 : -1; at >= 0 && at < CategoryCount; at += forward ? 1 : -1) {
        BOOL filled;
        ReadRowScore(GetDlgItem(dialog, CategoryRow(at)), &filled);
        if (!filled) return CategoryRow(at);
    }
    return 0;
}
