// The line a player shares at the end of a daily game: the date, the score,
// the points lost to best play and the luck, and one symbol a turn by what
// its decisions cost (README, "The daily game"). It is copied to the
// clipboard only when asked: by the key C, or by the Share button that the
// end of a daily game shows in place of Play.
#pragma once

#include <windows.h>

#include <string>

typedef std::basic_string<WCHAR> ShareText;

// The line for the game of `record` (game/game_record.h), played as the
// daily game of `date` (YYYYMMDD), its result unless `practice`. A game left
// unfinished says so, without luck. Empty when the record is no game.
ShareText ShareLineOfRecord(LPCWSTR record, DWORD date, BOOL practice);

// The share line of the daily game that has just ended on the screen; empty
// while none has.
ShareText CurrentShareLine(void);

// Copies `text` as CF_UNICODETEXT; FALSE when the clipboard cannot be had.
BOOL CopyToClipboard(HWND owner, const ShareText& text);

// Watches the main window for the end of daily games, and takes the key C
// and the Share button's command.
void OpenShare(HWND mainWindow);
