/*
 * Turns the sheet's window texts and the dice into sentences for a screen reader. Names are built
 * on request: DescribeMainControl splits a row's text at its TAB and words it by whether the score
 * is missing, tentative or placed. Announcements are pushed: a sentence is written to one shared
 * buffer, a live region event is raised, and TakeAnnouncement copies the buffer out when asked.
 */
#include "game/reader_names.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "dice/die_control.h"
#include "game/score_sheet.h"

enum { TextSize = 32 };

// Holds a single sentence: a later announcement overwrites an earlier one that was not yet read.
static WCHAR g_announcement[WINDESCRIPTION_NAME];

// A row's label and, after its TAB, its score (empty when it has none).
static BOOL SplitRow(int id, WCHAR* label, WCHAR* score) {
    WCHAR text[TextSize];
    if (!GetDlgItemTextW(AppState.MainWindow, id, text, TextSize)) return FALSE;
    int i = 0;
    for (; text[i] && text[i] != '\t'; ++i) label[i] = text[i];
    // The total rows are written with a blank before the TAB. Trimming it keeps the spoken name
    // from reading "SubTotal , 63".
    int end = i;
    while (end > 0 && label[end - 1] == ' ') --end;
    label[end] = 0;
    score[0] = 0;
    if (text[i] == '\t') lstrcpynW(score, text + i + 1, TextSize);
    return TRUE;
}

static BOOL IsCategoryRow(int id) {
    return (id >= OnesRow && id <= SixesRow) || (id >= OnePairRow && id <= QuintroRow);
}

BOOL DescribeMainControl(WINDESCRIPTIONW* description) {
    int id = GetDlgCtrlID(description->hwnd);
    WCHAR label[TextSize], score[TextSize];
    if (id == PlayButton) {
        WCHAR caption[TextSize];
        GetWindowTextW(description->hwnd, caption, TextSize);
        wsprintfW(description->name, TEXT("Play: %s"), caption);
        description->role = WDR_BUTTON;
        return TRUE;
    }
    if (id == BonusRow || id == SubTotalRow || id == ScoreRow) {
        if (!SplitRow(id, label, score)) return FALSE;
        // UpdateTotals leaves Bonus and SubTotal as bare labels while they are zero, so a missing
        // score is spoken as 0.
        wsprintfW(description->name, TEXT("%s, %s"), label, score[0] ? score : TEXT("0"));
        description->role = WDR_TEXT;
        return TRUE;
    }
    if (!IsCategoryRow(id) || !SplitRow(id, label, score)) return FALSE;
    if (!score[0])
        wsprintfW(description->name, TEXT("%s, empty"), label);
    else if (AppState.ScorePending && (int)AppState.PendingCategory == id)
        wsprintfW(description->name, TEXT("%s, would score %s"), label, score);
    else
        wsprintfW(description->name, TEXT("%s, scored %s"), label, score);
    description->role = WDR_BUTTON;
    return TRUE;
}

void TakeAnnouncement(WINDESCRIPTIONW* description) { lstrcpynW(description->name, g_announcement, WINDESCRIPTION_NAME); }

static void Announce(void) {
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, AppState.MainWindow, OBJID_CLIENT, CHILDID_SELF);
}

// Reads RollCount and the dice controls, so callers finish the roll and set the count first.
void AnnounceRoll(void) {
    WCHAR faces[6 * 8] = TEXT("");
    for (int i = 0; i < DiceCount; ++i) {
        if (i) lstrcatW(faces, TEXT(", "));
        lstrcatW(faces, FaceName((int)GetDlgItemInt(AppState.MainWindow, FirstDie + i, NULL, TRUE)));
    }
    wsprintfW(g_announcement, TEXT("Roll %d: %s"), (int)AppState.RollCount, faces);
    Announce();
}

void AnnounceScorePlaced(int rowId) {
    WCHAR label[TextSize], score[TextSize];
    if (!SplitRow(rowId, label, score)) return;
    // The total comes from the Score row's text, so UpdateTotals must have run since the score was
    // placed.
    wsprintfW(g_announcement, TEXT("%s scored %s, total %d"), label, score, (int)GetTotalScore());
    Announce();
}

void AnnounceGameEnd(BOOL newBest) {
    if (newBest)
        wsprintfW(g_announcement, TEXT("Game over. New best score: %d points"), (int)GetTotalScore());
    else
        wsprintfW(g_announcement, TEXT("Game over with %d points"), (int)GetTotalScore());
    Announce();
}
