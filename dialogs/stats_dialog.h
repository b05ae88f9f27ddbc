// The statistics dialog: seven pages of figures and plots of the history,
// paged with "< Prev" and "Next >", opened by the key S and from the About
// box. It shows at once what the history alone tells; what needs the
// advisor's table (points lost, luck, the optimal player's rows, the last
// game's curve) fills in as a timer derives a few games at a time, and says
// so while the table is still being solved.
#pragma once

#include <windows.h>

// Runs the dialog modally with `owner`.
void ShowStatsDialog(HWND owner);
INT_PTR CALLBACK StatsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Games derived per tick of the dialog's timer (about a millisecond each),
// and the tick.
enum { StatsGamesPerTick = 8, StatsTickMs = 10 };
