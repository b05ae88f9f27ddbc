/*
 * Holds at most one saved game as a string in the current user's registry, so a write replaces the
 * one before. Taking it also deletes it, so a game that should survive another end of the program
 * must be written again. Only forgetting looks at AppState.KeepProgress; writing and taking touch
 * the store whatever it says.
 */
#include "store/game_in_progress.h"

#include "app/app_state.h"
#include "store/settings_store.h"

static const WCHAR ValueName[] = TEXT("GameInProgress");

BOOL WriteGameInProgress(LPCWSTR text) {
    HKEY key = 0;
    DWORD disposition = 0;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, StoreKey, 0, NULL, 0, 0, NULL, &key, &disposition) != ERROR_SUCCESS)
        return FALSE;
    LONG result =
        RegSetValueExW(key, ValueName, 0, REG_SZ, (const BYTE*)text, (DWORD)(lstrlenW(text) + 1) * sizeof(WCHAR));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

void ForgetGameInProgress(void) {
    if (!AppState.KeepProgress) return;
    HKEY key = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, StoreKey, 0, 0, &key) != ERROR_SUCCESS) return;
    DWORD type = 0, size = 0;
    // Only a value that is there is deleted: deleting rewrites the store.
    if (RegQueryValueExW(key, ValueName, NULL, &type, NULL, &size) == ERROR_SUCCESS) RegDeleteValueW(key, ValueName);
    RegCloseKey(key);
}

KeptGameRead TakeGameInProgress(WCHAR* text, int capacity) {
    HKEY key = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, StoreKey, 0, 0, &key) != ERROR_SUCCESS) return NoKeptGame;
    DWORD type = 0;
    // One character is held back for the terminator added below: a capacity of 100 admits 198
    // bytes.
    DWORD size = (DWORD)(capacity - 1) * sizeof(WCHAR);
    LONG result = RegQueryValueExW(key, ValueName, NULL, &type, (LPBYTE)text, &size);
    if (result == ERROR_FILE_NOT_FOUND) {
        RegCloseKey(key);
        return NoKeptGame;
    }
    // Deleted before the checks, so a value of the wrong type or too long goes as well.
    RegDeleteValueW(key, ValueName);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ || size % sizeof(WCHAR) != 0) return KeptGameUnreadable;
    text[size / sizeof(WCHAR)] = 0;
    return KeptGameText;
}
