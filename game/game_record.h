// The record of the game being played: every roll's faces, the dice each
// roll took and every row chosen, as compact text (docs/automation.md,
// "The history"). The history keeps it for every finished game, and the game
// in progress keeps it so that a game continued after a restart is recorded
// whole.
#pragma once

#include <windows.h>

// Room for a whole game: fifteen turns of at most 23 characters each.
enum { GameRecordSize = 512 };

// The turn's opening roll: the faces of the five dice, after a separator
// when a turn came before.
void RecordTurnOpening(void);
// Before Play rolls the picked dice: which dice it takes.
void RecordRollStart(void);
// After the roll: the five faces.
void RecordRollEnd(void);
// Play committed `rowId`.
void RecordRowChosen(int rowId);
// The new game's record is empty until its opening roll.
void ClearGameRecord(void);

LPCWSTR GetGameRecord(void);
// Takes a record kept across runs; FALSE (nothing changed) when it is too long.
BOOL SetGameRecord(LPCWSTR record);

// The letter of a row in records: 'a' to 'f' Ones to Sixes, 'g' to 'o' One
// Pair to Quintro; 0 for any other control. And back (0 for another letter).
WCHAR RowLetter(int rowId);
int RowOfLetter(WCHAR letter);

// Checks a record's syntax. On success, when the pointers are not NULL: the
// rows chosen (a bit per sheet position, Ones = bit 0), the rolls made in
// the last, unfinished turn (0 when the record ends with a row or is empty)
// and the faces the record ends with (six characters with the terminator).
BOOL ParseGameRecord(LPCWSTR record, int length, DWORD* rowsChosen, int* rollsInLastTurn, WCHAR* lastFaces);
