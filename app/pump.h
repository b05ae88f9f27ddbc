// What every part of the game may do with the main window's messages and
// controls: handle what is pending, and find a control.
#pragma once

#include <windows.h>

// Handles every pending message now, without waiting.
void PumpMessages(void);
// Handles one message taken from the queue as both loops do: the main
// window's keys first, then the dialog manager, then the window itself.
void HandleMessage(MSG* msg);

// A control's top-left corner in the client coordinates of the main window.
BOOL GetControlOrigin(int controlId, POINT* origin);
