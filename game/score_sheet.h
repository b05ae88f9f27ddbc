// The score sheet, held in the window texts of the row controls: a label,
// and once scored a TAB and the score.
#pragma once

#include <windows.h>

#include "app/sheet_rows.h"

BOOL PlaceTentative(HWND row, int rowId);
BOOL ClearTentative(HWND row);
BOOL UpdateTotals(HWND dialog);
LONG GetTotalScore(void);
LONG GetUpperSubtotal(void);
LONG GetLowerTotal(void);
BOOL ResetScoreSheet(HWND dialog);

// The open row nearest to `fromRow` in sheet order (Ones to Sixes, then One
// Pair to Quintro), after it when `forward`, else before it; with `fromRow`
// 0, the first (or the last) open row. 0 when there is none that way.
int NeighbourOpenRow(HWND dialog, int fromRow, BOOL forward);
