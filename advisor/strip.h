// The advisor strip: a small window below the main window that shows the
// best move for the position on the screen, the expected final score and
// what the last decision cost. It never takes the activation or the focus
// and only reads the game's state. Off by default; the key H shows and hides
// it, and the store keeps the choice ("AdvisorShown"). Until the advisor's
// table is at hand (table_ready.h) it says it is getting ready.
#pragma once

#include <windows.h>

// Watches the main window and shows the strip when the store says so.
void OpenAdvisor(HWND mainWindow);

// Shows or hides the strip and stores the choice.
void ToggleAdvisorStrip(void);
