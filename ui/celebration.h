// The celebration: the five dice bounce over the main window, drawn straight
// onto the screen, until the player taps, presses a key or switches away.
#pragma once

#include <windows.h>

BOOL BounceDice(void);
BOOL BounceStopRequested(void);
LONG DirectionSign(LONG v);
