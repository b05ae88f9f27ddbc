// The turn controller: the dialog procedure of the main window, which holds
// the whole flow of a game.
#pragma once

#include <windows.h>

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void EnablePlay(void);
void DisablePlay(void);
void UpdatePlayCaption(void);
int HitTestZones(LPARAM point);

// Lets taps on the banner's two boxes through to the main window, where the
// tap squares act on them.
void InstallBannerZones(HWND banner);

// Starts the daily game of `date` (YYYYMMDD): the date's result when it is
// the first started on that date, else practice (store/daily_result.h).
void StartDailyGame(DWORD date);
