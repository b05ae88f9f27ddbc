// The About dialog: picture, product text, credits, the sound toggle and
// the way to the Hall of Fame.
#pragma once

#include <windows.h>

// The main window's AboutButton command: DailyButton when the box was left
// by its Daily button, else 1.
INT_PTR ShowAboutDialog(void);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What a tap on the sound switch does to the setting, also for the key M.
void ToggleSoundOff(void);
