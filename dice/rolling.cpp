#include "dice/rolling.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/reduced_motion.h"
#include "app/sheet_rows.h"
#include "dice/daily_dice.h"
#include "sound/game_sound.h"

enum { FrameMs = 33, SettleMs = 20, FaceTextSize = 32 };

static WCHAR FaceTextBuffer[FaceTextSize];
// The roll of the turn that is being made, 1 to 3: the daily game's key.
static int RollOfTurn = 1;

// A rejection draw on bits 1 to 3 of each value: uniform from 1 to the
// smaller of n and 7.
LONG RandomUpTo(LONG n) {
    // Zero is out of range, so at least one value is drawn. With n = 6, draws of 0 and 7 are
    // thrown away; an n below 1 would loop forever.
    LONG v = 0;
    while (v < 1 || v > n) v = (LONG)((Random() >> 1) & 7);
    return v;
}

// The text lives in one static buffer, so the next call overwrites it.
LPCWSTR RandomFaceText(LONG n) {
    wsprintfW(FaceTextBuffer, TEXT("%d"), (int)RandomUpTo(n));
    return FaceTextBuffer;
}

// The turn being played: one more than the rows filled, the tentative
// score not counted.
static int TurnOfGame(void) {
    int filled = 0;
    for (int category = 0; category < CategoryCount; ++category) {
        int row = CategoryRow(category);
        BOOL scored = FALSE;
        ReadRowScore(GetDlgItem(AppState.MainWindow, row), &scored);
        if (scored && !(AppState.ScorePending && (int)AppState.PendingCategory == row)) ++filled;
    }
    return filled + 1;
}

// The face a daily game's die lands on, 0 in any other game.
static int KeyedFace(int id) {
    if (!AppState.DailyDate) return 0;
    return DailyFace(AppState.DailyDate, TurnOfGame(), RollOfTurn, id - FirstDie + 1);
}

// The frames of one roll. The draws are those of every roll, in the same
// order (the bound, then for each frame its face and the next bound): only
// the last frame of a daily game shows the keyed face in place of its draw.
// Without motion only the face it lands on is shown, with one rattle and no
// pauses, so a seed gives the same dice either way.
static void RollFrames(HWND die, int keyed, BOOL still) {
    WCHAR face[FaceTextSize];
    LONG frame = 0;
    BOOL more = frame < RandomUpTo(4) + 3;
    while (more) {
        lstrcpyW(face, RandomFaceText(6));
        ++frame;
        more = frame < RandomUpTo(4) + 3;
        if (!more && keyed) wsprintfW(face, TEXT("%d"), keyed);
        if (still) continue;
        PlayGameSound(TEXT("DiceRoll"));
        SetWindowTextW(die, face);
        if (AppState.MainWindow) Sleep(FrameMs);
    }
    if (!still) return;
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
    RollFrames(die, KeyedFace(id), MotionReduced());
    AppState.Rolling = 0;
    SendMessageW(die, BM_SETCHECK, 0, 0);
    if (AppState.MainWindow) Sleep(SettleMs);
    return 1;
}

BOOL RollPicked(HWND dialog) {
    RollOfTurn = (int)AppState.RollCount + 1;
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) RollDie(dialog, id);
    CheckFiveOfAKind();
    return 1;
}

BOOL NewTurnRoll(void) {
    RollOfTurn = 1;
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
