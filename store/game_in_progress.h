// The game in progress, kept in the store as the REG_SZ value
// "GameInProgress" so that a game survives the program's end: the dice and
// their picked states, the roll count, every row's score, the state of
// Random and the game's record (format in docs/automation.md).
#pragma once

#include <windows.h>

// Writes the game on the screen to the store; nothing when no game runs.
// The tentative score, if any, is not part of it.
BOOL SaveGameInProgress(void);
// Shows the kept game, if any, and removes it from the store. A value that
// does not read as a game is removed too, said once on standard error, and
// the game starts fresh. TRUE when a game was restored.
BOOL RestoreGameInProgress(void);
// Removes the kept game (a new game, or the end of one).
void ForgetGameInProgress(void);

// The value's text for the game on the screen; FALSE when no game runs.
BOOL FormatGameInProgress(WCHAR* text, int size);
