// The game in progress as the store keeps it, so that a game survives the
// program's end: the REG_SZ value "GameInProgress" of the game's key. What
// its text says (format in docs/automation.md) is the turn's to write and to
// read (game/kept_game.h).
#pragma once

#include <windows.h>

// Writes the value's text.
BOOL WriteGameInProgress(LPCWSTR text);

enum KeptGameRead { NoKeptGame, KeptGameText, KeptGameUnreadable };
// Reads the value into `text` (of `capacity` characters) and removes it from
// the store: whatever it holds, the next start does not see it again.
// KeptGameUnreadable for a value that is not text that fits.
KeptGameRead TakeGameInProgress(WCHAR* text, int capacity);
// Removes the kept game (a new game, or the end of one).
void ForgetGameInProgress(void);
