// Reading and restoring Random()'s state (winlayer.h).
#include <winlayer.h>

#include "kernel/handles.h"
#include "kernel/random.h"

BOOL WinLayerGetRandomState(RANDOMSTATE* state) {
    if (!state) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::array<uint32_t, 4> words = win::random::state();
    for (int i = 0; i < RANDOM_STATE_WORDS; ++i) state->words[i] = words[i];
    return TRUE;
}

BOOL WinLayerSetRandomState(const RANDOMSTATE* state) {
    // The null test comes first, so the words are read only from a given state. restore() refuses
    // four zero words before it writes anything, so on failure the generator keeps its sequence.
    if (!state || !win::random::restore({state->words[0], state->words[1], state->words[2], state->words[3]})) {
        win::set_last_error(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
