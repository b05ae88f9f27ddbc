// The window layer's own calls that the game makes, as desktop Windows has
// them: the game keeps Random's state across runs as on the layer, and a
// Windows run is always the player's (there is no --headless or --script).
#pragma once

#include <windows.h>

#define RANDOM_STATE_WORDS 4
typedef struct tagRANDOMSTATE {
    DWORD words[RANDOM_STATE_WORDS];
} RANDOMSTATE;
BOOL WinLayerGetRandomState(RANDOMSTATE* state);
BOOL WinLayerSetRandomState(const RANDOMSTATE* state);

BOOL WinLayerIsAutomatedRun(void);
