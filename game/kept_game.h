// The game on the screen kept across runs: the dice and their picked states,
// the roll count, every row's score, the state of Random and the game's
// record, as the text the store keeps (store/game_in_progress.h).
#pragma once

#include <windows.h>

// Writes the game on the screen to the store; nothing when no game runs.
// The tentative score, if any, is not part of it.
BOOL SaveGameInProgress(void);
// Shows the kept game, if any, and removes it from the store. A value that
// does not read as a game is removed too, said once on standard error, and
// the game starts fresh. TRUE when a game was restored.
BOOL RestoreGameInProgress(void);

// The value's text for the game on the screen; FALSE when no game runs.
BOOL FormatGameInProgress(WCHAR* text, int size);
