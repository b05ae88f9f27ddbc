#include "dice/rolling.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/reduced_motion.h"
#include "sound/game_sound.h"

enum { FrameMs = 33, SettleMs = 20, FaceTextSize = 32 };

static WCHAR FaceTextBuffer[FaceTextSize];

// A rejection draw on bits 1 to 3 of each value: uniform from 1 to the
// smaller of n and 7.
LONG RandomUpTo(LONG n) {
    LONG v = 0;
    while (v < 1 || v > n) v = (LONG)((Random() >> 1) & 7);
    return v;
}

LPCWSTR RandomFaceText(LONG n) {
    wsprintfW(FaceTextBuffer, TEXT("%d"), (int)RandomUpTo(n));
    return FaceTextBuffer;
}

// Without motion the die makes the same draws as the tumbling roll, so a
// seed gives the same dice either way, but shows only the face it lands on,
// with one rattle and no pauses.
static void RollDieStill(HWND die) {
    WCHAR face[FaceTextSize];
    face[0] = 0;
    for (LONG frame = 0; frame < RandomUpTo(4) + 3; ++frame) lstrcpyW(face, RandomFaceText(6));
    PlayGameSound(TEXT("DiceRoll"));
    SetWindowTextW(die, face);
}

BOOL RollDie(HWND dialog, int id) {
    HWND die = GetDlgItem(dialog, id);
    if (SendMessageW(die, BM_GETCHECK, 0, 0) == 0) return 1;
    // The table behind the die must be on the screen: during the roll the
    // die paints no background tile.
    UpdateWindow(GetDlgItem(dialog, BannerPicture));
    AppState.Rolling = 1;
    if (MotionReduced())
        RollDieStill(die);
    else
        for (LONG frame = 0; frame < RandomUpTo(4) + 3; ++frame) {
            PlayGameSound(TEXT("DiceRoll"));
            SetWindowTextW(die, RandomFaceText(6));
            if (AppState.MainWindow) Sleep(FrameMs);
        }
    AppState.Rolling = 0;
    SendMessageW(die, BM_SETCHECK, 0, 0);
    if (AppState.MainWindow) Sleep(SettleMs);
    return 1;
}

BOOL RollPicked(HWND dialog) {
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) RollDie(dialog, id);
    CheckFiveOfAKind();
    return 1;
}

BOOL NewTurnRoll(void) {
    UnpickAll();
    if (AppState.MainWindow) Sleep(SettleMs);
    PickAll(1);
    CheckFiveOfAKind();
    return 1;
}

void PickAll(BOOL roll) {
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) {
        SendMessageW(GetDlgItem(AppState.MainWindow, id), BM_SETCHECK, 1, 0);
        if (roll) RollDie(AppState.MainWindow, id);
    }
}

void UnpickAll(void) {
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id)
        SendMessageW(GetDlgItem(AppState.MainWindow, id), BM_SETCHECK, 0, 0);
}

BOOL AnyPicked(HWND dialog) {
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id)
        if (SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0)) return 1;
    return 0;
}

// Five dice showing one face, from 1 to 6 (a die whose text is no face
// matches nothing), make a Quintro.
BOOL CheckFiveOfAKind(void) {
    int face = (int)GetDlgItemInt(AppState.MainWindow, FirstDie, NULL, TRUE);
    BOOL five = face >= 1 && face <= 6;
    for (int id = FirstDie + 1; id < FirstDie + DiceCount && five; ++id)
        if ((int)GetDlgItemInt(AppState.MainWindow, id, NULL, TRUE) != face) five = FALSE;
    if (five) PlayGameSound(TEXT("QUINTROSOUND"));
    return 1;
}
