// The application shell: start-up, the single-instance rule, the control
// classes and two helpers the other subsystems use.
#pragma once

#include <windows.h>

HANDLE AcquireSingleInstance(LPCWSTR mutexName);
ATOM RegisterDiceClass(void);
ATOM RegisterGlyphClass(void);

// Handles every pending message now, without waiting.
void PumpMessages(void);

// A control's top-left corner in the client coordinates of the main window.
BOOL GetControlOrigin(int controlId, POINT* origin);
