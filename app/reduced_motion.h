// Whether the game shows motion: the player can ask for none in the store
// (ReduceMotion) or in the system's own setting for animations.
#pragma once

#include <windows.h>

// Nonzero when rolls are to show only their last face and the celebration
// is to be left out.
BOOL MotionReduced(void);
