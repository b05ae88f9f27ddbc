/*
 * Keeps the game's numbers and one string under a single registry key. The named loads and saves
 * go through LoadValue and SaveValue to RegReadDword and RegWriteDword, which open and close the
 * key on each call, so nothing is cached here. Updating a best figure or the count is thus a load
 * followed by a separate save.
 */
#include "store/settings_store.h"

const WCHAR StoreKey[] = TEXT("SOFTWARE\\QuintroCE");

// When the key cannot be opened `data` is left as it was, so callers must look at the result
// first. A value longer than four bytes fails.
BOOL RegReadDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD* data) {
    HKEY key = 0;
    DWORD type = REG_DWORD;
    DWORD size = 4;
    if (RegOpenKeyExW(root, subKey, 0, 0, &key) != ERROR_SUCCESS) return FALSE;
    // A shorter value fills only part of the buffer: start from zero.
    *data = 0;
    LONG result = RegQueryValueExW(key, valueName, NULL, &type, (LPBYTE)data, &size);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL RegWriteDword(HKEY root, LPCWSTR subKey, LPCWSTR valueName, DWORD data) {
    HKEY key = 0;
    DWORD disposition = 0;
    // Opens the key or makes it, so the first save needs no preparation.
    if (RegCreateKeyExW(root, subKey, 0, NULL, 0, 0, NULL, &key, &disposition) != ERROR_SUCCESS) return FALSE;
    LONG result = RegSetValueExW(key, valueName, 0, REG_DWORD, (const BYTE*)&data, 4);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

DWORD LoadValue(LPCWSTR name) {
    DWORD value;
    return RegReadDword(HKEY_CURRENT_USER, StoreKey, name, &value) ? value : 0;
}

BOOL SaveValue(LPCWSTR name, DWORD value) {
    return RegWriteDword(HKEY_CURRENT_USER, StoreKey, name, value) ? 1 : 0;
}

DWORD LoadSoundOff(void) { return LoadValue(TEXT("SoundOff")); }
BOOL SaveSoundOff(DWORD value) { return SaveValue(TEXT("SoundOff"), value); }
// Set by the user (or a test) in the store; the game never writes it.
DWORD LoadReduceMotion(void) { return LoadValue(TEXT("ReduceMotion")); }
DWORD LoadHighScore(void) { return LoadValue(TEXT("HighScore")); }
BOOL SaveHighScore(DWORD value) { return SaveValue(TEXT("HighScore"), value); }
DWORD LoadHighestLeftSide(void) { return LoadValue(TEXT("HighestLeftSide")); }
DWORD LoadHighestRightSide(void) { return LoadValue(TEXT("HighestRightSide")); }

// Widened to 64 bits because comparing LONG with DWORD directly would turn a figure of -1 into
// 4294967295.
int CompareWithStored(LONG figure, DWORD stored) {
    LONGLONG wide = figure;
    if (wide < (LONGLONG)stored) return -1;
    return wide > (LONGLONG)stored ? 1 : 0;
}

// TRUE also when there was nothing to save; FALSE means only a failed write. An equal figure is
// written again, so a first result of 0 still creates its value.
static BOOL UpdateHighest(LPCWSTR name, LONG current, DWORD stored) {
    if (CompareWithStored(current, stored) < 0) return TRUE;
    return SaveValue(name, (DWORD)current);
}

BOOL UpdateHighestLeftSide(LONG upperSubtotal) {
    return UpdateHighest(TEXT("HighestLeftSide"), upperSubtotal, LoadHighestLeftSide());
}

BOOL UpdateHighestRightSide(LONG lowerTotal) {
    return UpdateHighest(TEXT("HighestRightSide"), lowerTotal, LoadHighestRightSide());
}

BOOL CountGamePlayed(void) {
    DWORD count;
    if (!RegReadDword(HKEY_CURRENT_USER, StoreKey, TEXT("GamesPlayed"), &count)) count = 0;
    // The count stops at its maximum rather than start again at 0.
    if (count < MAXDWORD) count++;
    return SaveValue(TEXT("GamesPlayed"), count);
}

// The share line of the last daily game that ended, for --daily-share.
BOOL SaveDailyShare(LPCWSTR text) {
    HKEY key = 0;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, StoreKey, 0, NULL, 0, 0, NULL, &key, &disposition) != ERROR_SUCCESS)
        return FALSE;
    // The size is in bytes and includes the terminator: five characters take 12.
    LONG result = RegSetValueExW(key, TEXT("DailyShare"), 0, REG_SZ, (const BYTE*)text,
                                 (DWORD)(lstrlenW(text) + 1) * sizeof(WCHAR));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

BOOL LoadDailyShare(WCHAR* text, DWORD size) {
    HKEY key = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, StoreKey, 0, 0, &key) != ERROR_SUCCESS) return FALSE;
    // `size` counts characters, one of them held back for the terminator. A longer stored text
    // makes the load fail and is not cut.
    DWORD type = 0, bytes = (size - 1) * sizeof(WCHAR);
    LONG result = RegQueryValueExW(key, TEXT("DailyShare"), NULL, &type, (LPBYTE)text, &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return FALSE;
    // The byte count includes a stored terminator, so this usually adds a second one; it matters
    // for text stored without.
    text[bytes / sizeof(WCHAR)] = 0;
    return TRUE;
}
