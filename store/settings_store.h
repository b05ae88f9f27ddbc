// The setting and the statistics kept across runs: REG_DWORD values of the
// key SOFTWARE\QuintroCE of the current user.
#pragma once

#include <windows.h>

BOOL RegReadDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* data);
BOOL RegWriteDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD data);

DWORD LoadSoundOff(void);
BOOL SaveSoundOff(DWORD value);
DWORD LoadHighScore(void);
BOOL SaveHighScore(DWORD value);
LONG LoadHighestLeftSide(void);
BOOL UpdateHighestLeftSide(void);
LONG LoadHighestRightSide(void);
BOOL UpdateHighestRightSide(void);
BOOL CountGamePlayed(void);
