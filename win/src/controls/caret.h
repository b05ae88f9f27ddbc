// The program's one caret, for the controls that use it.
#pragma once

#include <windows.h>

namespace win::controls {

// The window that owns the caret, or null when there is none.
HWND caret_owner();

}  // namespace win::controls
