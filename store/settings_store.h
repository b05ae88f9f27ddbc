// The setting and the statistics kept across runs: REG_DWORD values of the
// key SOFTWARE\QuintroCE of the current user.
#pragma once

#include <windows.h>

// The game's key under HKEY_CURRENT_USER, which holds every value it keeps.
extern const WCHAR StoreKey[];

BOOL RegReadDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* data);
BOOL RegWriteDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD data);

// A value of the game's key: 0 when it is missing or unreadable; saving
// says whether it was written.
DWORD LoadValue(LPCWSTR name);
BOOL SaveValue(LPCWSTR name, DWORD value);

DWORD LoadSoundOff(void);
BOOL SaveSoundOff(DWORD value);
DWORD LoadReduceMotion(void);
DWORD LoadHighScore(void);
BOOL SaveHighScore(DWORD value);
// The best upper subtotal and lower total so far: each kept when the
// finished game's figure is higher than the stored one.
DWORD LoadHighestLeftSide(void);
BOOL UpdateHighestLeftSide(LONG upperSubtotal);
DWORD LoadHighestRightSide(void);
BOOL UpdateHighestRightSide(LONG lowerTotal);
BOOL CountGamePlayed(void);
// The REG_SZ "DailyShare": the share line of the last daily game that ended.
BOOL SaveDailyShare(LPCWSTR text);
BOOL LoadDailyShare(WCHAR* text, DWORD size);

// A figure of the sheet against a stored value, which is an unsigned DWORD
// (values above 0x7FFFFFFF are large, not negative): -1, 0 or 1 as the
// figure is below, equal to or above it.
int CompareWithStored(LONG figure, DWORD stored);
