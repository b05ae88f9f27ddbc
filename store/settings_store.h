// The setting and the statistics kept across runs: REG_DWORD values of the
// key SOFTWARE\QuintroCE of the current user.
#pragma once

#include <windows.h>

BOOL RegReadDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* data);
BOOL RegWriteDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD data);

DWORD LoadSoundOff(void);
BOOL SaveSoundOff(DWORD value);
DWORD LoadReduceMotion(void);
DWORD LoadHighScore(void);
BOOL SaveHighScore(DWORD value);
DWORD LoadHighestLeftSide(void);
BOOL UpdateHighestLeftSide(void);
DWORD LoadHighestRightSide(void);
BOOL UpdateHighestRightSide(void);
BOOL CountGamePlayed(void);
// The REG_SZ "DailyShare": the share line of the last daily game that ended.
BOOL SaveDailyShare(LPCWSTR text);
BOOL LoadDailyShare(WCHAR* text, DWORD size);

// A figure of the sheet against a stored value, which is an unsigned DWORD
// (values above 0x7FFFFFFF are large, not negative): -1, 0 or 1 as the
// figure is below, equal to or above it.
int CompareWithStored(LONG figure, DWORD stored);
