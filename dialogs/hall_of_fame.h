// The Hall of Fame: the best score so far, and the means to clear it.
#pragma once

#include <windows.h>

INT_PTR CALLBACK HallOfFameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
