// The game on desktop Windows, built against the system's own headers. The
// Windows build compiles every source of the game with this header first
// (-include), so that the few places where Windows CE and desktop Windows
// differ stay here and out of the game.
#pragma once

#include <windows.h>
#include <windowsx.h>  // GET_X_LPARAM and GET_Y_LPARAM, which CE has in windows.h

#ifdef __cplusplus

// Windows CE's pseudo-random source, which desktop Windows lacks: the same
// generator as the window layer's, seeded from --seed the same way, so that
// the same seed deals the same dice.
DWORD Random(void);

// Windows CE names the entry point that takes the command line as LPWSTR
// WinMain; desktop Windows names it wWinMain (and declares WinMain with a
// narrow command line). The game's entry point is renamed, and platform.cpp's
// wWinMain reads the options and calls it.
int WINAPI GameWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
#define WinMain GameWinMain

// Windows CE ignores the access mask of a registry key, and the game passes
// 0; desktop Windows grants only the rights asked for, so that a key opened
// with 0 neither reads nor writes a value. A mask of 0 here asks for both.
inline LSTATUS CeRegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result) {
    return RegOpenKeyExW(key, subKey, options, access ? access : KEY_QUERY_VALUE | KEY_SET_VALUE, result);
}
inline LSTATUS CeRegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR className, DWORD options,
                                 REGSAM access, const LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
    return RegCreateKeyExW(key, subKey, reserved, className, options, access ? access : KEY_QUERY_VALUE | KEY_SET_VALUE,
                           security, result, disposition);
}
#define RegOpenKeyExW CeRegOpenKeyExW
#define RegCreateKeyExW CeRegCreateKeyExW

#endif
