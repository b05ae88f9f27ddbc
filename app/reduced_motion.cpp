#include "app/reduced_motion.h"

#include "app/app_state.h"

BOOL MotionReduced(void) {
    if (AppState.ReduceMotion) return 1;
    // Asked at every use: the system's setting can change while the game runs.
    BOOL animate = TRUE;
    if (!SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0)) return 0;
    return !animate;
}
