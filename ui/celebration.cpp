/*
 * Animates the dice icons straight onto the screen, in screen coordinates, from where the die
 * controls stand and within the main window's rectangle. The dice move in turn, and before each
 * move the loop peeks for input or a lost foreground, either of which ends it. Nothing erases the
 * previous drawing, so moving dice leave trails.
 */
#include "ui/celebration.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/pump.h"
#include "dice/die_control.h"
#include "dice/rolling.h"
#include "sound/game_sound.h"

enum { StartPauseMs = 100, StepPauseMs = 3 };

LONG DirectionSign(LONG v) { return v > 0 ? 1 : -1; }

// PM_NOREMOVE leaves the key or mouse message queued, so the input that ends the animation can
// still be handled afterwards.
BOOL BounceStopRequested(void) {
    MSG msg;
    if (PeekMessageW(&msg, NULL, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE)) return 1;
    if (PeekMessageW(&msg, NULL, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) return 1;
    if (GetForegroundWindow() != AppState.MainWindow) return 1;
    return 0;
}

BOOL BounceDice(void) {
    LONG stepX[DiceCount] = {1, -1, 2, -3, 3};
    LONG stepY[DiceCount] = {-1, 3, 2, -1, -2};
    POINT position[DiceCount];
    RECT rect;
    for (int i = 0; i < DiceCount; ++i) {
        if (!GetWindowRect(GetDlgItem(AppState.MainWindow, FirstDie + i), &rect)) return 0;
        position[i].x = rect.left;
        position[i].y = rect.top;
    }
    RECT bounds;
    if (!GetWindowRect(AppState.MainWindow, &bounds)) return 0;
    // Positions are top-left corners, so the right and bottom limits shrink by one die; this is
    // added back before the window is resized.
    bounds.right -= DieSize;
    bounds.bottom -= DieSize;

    Sleep(StartPauseMs);
    HDC screen = GetWindowDC(NULL);
    // Input still queued when the loop starts would end it at the first check.
    PumpMessages();
    for (BOOL stop = FALSE; !stop;) {
        for (int i = 0; i < DiceCount; ++i) {
            if (BounceStopRequested()) {
                stop = TRUE;
                break;
            }
            position[i].x += stepX[i];
            position[i].y += stepY[i];
            LONG speedBefore = stepY[i];
            if (position[i].x > bounds.right) {
                position[i].x = bounds.right;
                stepX[i] = -RandomUpTo(3);
                PlayGameSound(TEXT("SideBounce"));
            }
            if (position[i].y > bounds.bottom) {
                position[i].y = bounds.bottom;
                // Half the vertical speed, rounded down, is the argument for the random part of
                // the rebound: a fall at 5 gives k = 2.
                LONG k = (speedBefore < 0 ? -speedBefore : speedBefore) / 2;
                stepY[i] = -1 - RandomUpTo(k);
                stepX[i] = DirectionSign(stepX[i]) * RandomUpTo(2);
                PlayGameSound(TEXT("BottomBounce"));
            }
            if (position[i].x < bounds.left) {
                position[i].x = bounds.left;
                stepX[i] = RandomUpTo(3);
                PlayGameSound(TEXT("SideBounce"));
            }
            if (position[i].y < bounds.top) {
                position[i].y = bounds.top;
                stepY[i] = RandomUpTo(3) + 3;
                PlayGameSound(TEXT("TopBounce"));
            }
            HICON face = GetFaceIcon(i);
            if (face) DrawIconEx(screen, position[i].x, position[i].y, face, 0, 0, 0, NULL, DI_NORMAL);
            Sleep(StepPauseMs);
        }
    }
    ReleaseDC(NULL, screen);
    bounds.right += DieSize;
    bounds.bottom += DieSize;
    // Going through 10 by 10 makes the second call a real change of size.
    MoveWindow(AppState.MainWindow, bounds.left, bounds.top, 10, 10, FALSE);
    return MoveWindow(AppState.MainWindow, bounds.left, bounds.top, bounds.right - bounds.left,
                      bounds.bottom - bounds.top, FALSE);
}
