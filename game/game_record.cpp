/*
 * Builds the text record of the current game in one static buffer, and checks such texts when they
 * come back. The writers append in the order of play: opening faces, then dice taken and new faces
 * for each further roll, then the row. They don't check that order, but ParseGameRecord accepts no
 * other. A turn "13355-12-66355:c" opens with 13355, rolls dice 1 and 2 again and takes the third
 * row.
 */
#include "game/game_record.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"

static WCHAR Record[GameRecordSize];
// The length without the terminator; it changes together with Record.
static int RecordLength;

static void Append(WCHAR c) {
    // A full buffer drops further characters. The longest turn takes 5 + 12 + 12 + 2 = 31, so
    // fifteen turns and their 14 dots need 479.
    if (RecordLength < GameRecordSize - 1) {
        Record[RecordLength++] = c;
        Record[RecordLength] = 0;
    }
}

static void AppendFaces(void) {
    for (int i = 0; i < DiceCount; ++i) {
        int face = (int)GetDlgItemInt(AppState.MainWindow, FirstDie + i, NULL, FALSE);
        // A die without a face is written as 0, which ReadFaces refuses.
        Append(face >= 1 && face <= 6 ? (WCHAR)(u'0' + face) : u'0');
    }
}

void ClearGameRecord(void) {
    RecordLength = 0;
    Record[0] = 0;
}

void RecordTurnOpening(void) {
    if (RecordLength > 0) Append(u'.');
    AppendFaces();
}

// Must run before the dice roll, because RollDie clears each picked state.
void RecordRollStart(void) {
    Append(u'-');
    for (int i = 0; i < DiceCount; ++i)
        if (SendDlgItemMessageW(AppState.MainWindow, FirstDie + i, BM_GETCHECK, 0, 0)) Append((WCHAR)(u'1' + i));
    // Until RecordRollEnd the record ends in '-', which FormatGameInProgress takes for a roll
    // under way.
    Append(u'-');
}

void RecordRollEnd(void) { AppendFaces(); }

void RecordRowChosen(int rowId) {
    Append(u':');
    Append(RowLetter(rowId));
}

LPCWSTR GetGameRecord(void) { return Record; }

BOOL SetGameRecord(LPCWSTR record) {
    int length = lstrlenW(record);
    if (length >= GameRecordSize) return FALSE;
    lstrcpyW(Record, record);
    RecordLength = length;
    return TRUE;
}

WCHAR RowLetter(int rowId) {
    int category = RowCategory(rowId);
    return category < 0 ? 0 : (WCHAR)(u'a' + category);
}

int RowOfLetter(WCHAR letter) {
    if (letter < u'a' || letter >= u'a' + CategoryCount) return 0;
    return CategoryRow(letter - u'a');
}

// Moves `*at` only on success; `faces` needs room for DiceCount + 1 characters.
static BOOL ReadFaces(LPCWSTR text, int length, int* at, WCHAR* faces) {
    if (length - *at < DiceCount) return FALSE;
    for (int i = 0; i < DiceCount; ++i) {
        WCHAR c = text[*at + i];
        if (c < u'1' || c > u'6') return FALSE;
        faces[i] = c;
    }
    faces[DiceCount] = 0;
    *at += DiceCount;
    return TRUE;
}

// A turn: faces, at most two rolls "-picks-faces", then ":row" unless it
// is the record's unfinished last turn.
BOOL ParseGameRecord(LPCWSTR text, int length, DWORD* rowsChosen, int* rollsInLastTurn, WCHAR* lastFaces) {
    // Results stay in locals until the whole text has passed, so a failure leaves the caller's
    // variables alone.
    DWORD rows = 0;
    int rolls = 0;
    WCHAR faces[DiceCount + 1] = {0};
    int at = 0;
    while (at < length) {
        if (at > 0) {
            if (text[at] != u'.') return FALSE;
            ++at;
        }
        if (!ReadFaces(text, length, &at, faces)) return FALSE;
        rolls = 0;
        while (at < length && text[at] == u'-') {
            // The opening roll counts towards RollsPerTurn but not in `rolls`.
            if (++rolls >= RollsPerTurn) return FALSE;
            ++at;
            WCHAR last = u'0';
            while (at < length && text[at] != u'-') {
                // Picks must rise, which also rules out repeats: "13" passes, "31" and "11" do
                // not.
                if (text[at] <= last || text[at] > u'0' + DiceCount) return FALSE;
                last = text[at++];
            }
            if (at >= length) return FALSE;
            ++at;
            if (!ReadFaces(text, length, &at, faces)) return FALSE;
        }
        if (at == length) break;  // the unfinished turn of a game in progress
        if (text[at] != u':' || at + 1 >= length) return FALSE;
        int row = RowOfLetter(text[at + 1]);
        int bit = RowCategory(row);
        // The row is tested first, so the shift is reached only for a known letter; a row may be
        // chosen once.
        if (row == 0 || (rows & (1u << bit))) return FALSE;
        rows |= 1u << bit;
        rolls = 0;
        at += 2;
    }
    if (rowsChosen) *rowsChosen = rows;
    if (rollsInLastTurn) *rollsInLastTurn = rolls;
    if (lastFaces) lstrcpyW(lastFaces, faces);
    return TRUE;
}
