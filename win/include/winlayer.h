// Queries and hooks of the window layer that Win32 does not have: for tests,
// benchmarks and the automation interface.
#pragma once

#include "windows.h"

// Drawing objects (brushes, pens, fonts, bitmaps) and icons that the program
// created and has not yet deleted; stock objects are not counted.
DWORD WinLayerLiveGdiObjects(void);
DWORD WinLayerLiveIcons(void);
// Device contexts obtained (GetDC, BeginPaint, CreateCompatibleDC...) and
// not yet released or deleted.
DWORD WinLayerLiveDcs(void);
