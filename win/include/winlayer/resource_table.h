// The program's resources as the resource compiler embeds them. Types and
// names are integer identifiers (MAKEINTRESOURCEW) or upper-case UTF-16
// strings. Data is laid out as Win32 stores it: dialog templates, icon groups
// with their icon images, device-independent bitmaps, and RIFF WAVE files.
#pragma once

#include "../windef.h"

struct WinResourceEntry {
    LPCWSTR type;
    LPCWSTR name;
    const BYTE* data;
    DWORD size;
};

struct WinResourceTable {
    const WinResourceEntry* entries;
    size_t count;
};

// Defined by the generated resource file linked into the executable; the
// layer reads it through GetModuleHandleW(NULL).
extern const WinResourceTable win_program_resources;
