// The shell's per-user folders (SHGetFolderPathW). Include it beside
// <windows.h>, as on Win32.
#pragma once

#include "windows.h"

#ifndef S_OK
typedef LONG HRESULT;
#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif

// The program's data that follows the user: $XDG_DATA_HOME (~/.local/share).
#define CSIDL_APPDATA 0x001a
// Data of this machine only, that can be made again: $XDG_CACHE_HOME
// (~/.cache).
#define CSIDL_LOCAL_APPDATA 0x001c
// Or'ed into the folder's number: create the folder (and the folders above
// it, private to the user) when it is missing.
#define CSIDL_FLAG_CREATE 0x8000
// Or'ed into the folder's number: the path, whether or not the folder exists.
#define CSIDL_FLAG_DONT_VERIFY 0x4000

// dwFlags: the folder as the environment sets it, or the default one.
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// Writes the folder's absolute path, without a trailing separator, into
// `path` (MAX_PATH units). S_OK; E_FAIL when the folder is missing (without
// CSIDL_FLAG_CREATE or CSIDL_FLAG_DONT_VERIFY), cannot be made, or has no
// home to lie in, or its path does not fit; E_INVALIDARG for another folder
// or flags. `token` is not used: the folders are the running user's.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
