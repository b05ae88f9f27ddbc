/*
 * Turns the game on the screen into one line of fields separated by ';', and such a line back into
 * a game. Saving reads the windows, AppState, the random state and the game record. Restoring goes
 * in two steps: ParseKeptGame checks the whole value into a KeptGame, and only then does
 * ShowKeptGame touch the screen and the state. The record comes last in the line and must agree
 * with the rows, dice and roll count before it.
 */
#include "game/kept_game.h"

#include <winlayer.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/daily_date.h"
#include "app/sheet_rows.h"
#include "dice/rolling.h"
#include "game/game_record.h"
#include "game/score_sheet.h"
#include "game/turn_controller.h"
#include "store/game_in_progress.h"
#include "store/problem_report.h"

// A normal game is written as G1, which every version reads; a daily game
// as G2, G1 with the daily game's date before the record.
static const WCHAR Version[] = TEXT("G1");
// Both versions share their first character, so the second alone tells them apart.
static const WCHAR DailyVersion[] = TEXT("G2");

// With scores of two digits at most, the fields before the record take up to 110 characters, and
// the record up to 511, so ValueSize leaves room to spare.
enum { ValueSize = 1024, RowCount = CategoryCount, HighestRowScore = 50 };

static int RowAt(int position) { return CategoryRow(position); }

// Returns the new end, so that calls can follow one another. It checks no size: the caller must
// have the room.
static int AppendText(WCHAR* out, int at, LPCWSTR text) {
    while (*text) out[at++] = *text++;
    out[at] = 0;
    return at;
}

// FALSE means there is nothing fit to keep, and `text` may then be partly written.
BOOL FormatGameInProgress(WCHAR* text, int size) {
    if (!AppState.GameStarted || AppState.RollCount == GameOverMark || size < ValueSize) return FALSE;
    // The focus can leave while dice roll, before the record has their
    // faces and while the screen shows the animation's: nothing is kept
    // then, and the value written before stays.
    LPCWSTR record = GetGameRecord();
    int recordLength = lstrlenW(record);
    // A '-' at the end is a roll that has begun; a ':' before the last character, as in ":c", is a
    // row just chosen, with the next opening roll not yet recorded.
    if (recordLength == 0 || record[recordLength - 1] == u'-' || (recordLength >= 2 && record[recordLength - 2] == u':'))
        return FALSE;
    RANDOMSTATE random;
    // Kept so that the continued game draws on from the same point of the sequence.
    if (!WinLayerGetRandomState(&random)) return FALSE;
    WCHAR part[64];
    int at = AppendText(text, 0, AppState.DailyDate ? DailyVersion : Version);
    wsprintfW(part, TEXT(";%d;"), (int)AppState.RollCount);
    at = AppendText(text, at, part);
    for (int i = 0; i < DiceCount; ++i) {
        int face = (int)GetDlgItemInt(AppState.MainWindow, FirstDie + i, NULL, FALSE);
        text[at++] = (WCHAR)(u'0' + (face >= 1 && face <= 6 ? face : 0));
    }
    text[at++] = u';';
    for (int i = 0; i < DiceCount; ++i)
        text[at++] = SendDlgItemMessageW(AppState.MainWindow, FirstDie + i, BM_GETCHECK, 0, 0) ? u'1' : u'0';
    text[at++] = u';';
    for (int i = 0; i < RowCount; ++i) {
        // An open row leaves its field empty, which keeps it apart from a row that scored 0.
        if (i > 0) text[at++] = u',';
        int row = RowAt(i);
        BOOL filled = FALSE;
        LONG score = ReadRowScore(GetDlgItem(AppState.MainWindow, row), &filled);
        // The tentative score is the player's to take back: it is not kept.
        if (filled && !(AppState.ScorePending && (int)AppState.PendingCategory == row)) {
            wsprintfW(part, TEXT("%d"), (int)score);
            at = AppendText(text, at, part);
        }
    }
    // The fixed width of eight digits matters: ParseKeptGame finds each word by its offset.
    wsprintfW(part, TEXT(";%08x.%08x.%08x.%08x;"), random.words[0], random.words[1], random.words[2],
              random.words[3]);
    at = AppendText(text, at, part);
    if (AppState.DailyDate) {
        FormatDailyDate(AppState.DailyDate, part);
        if (AppState.DailyPractice) lstrcatW(part, TEXT("p"));
        lstrcatW(part, TEXT(";"));
        at = AppendText(text, at, part);
    }
    // Equality fails too, since the terminator needs a place.
    if (at + recordLength >= size) return FALSE;
    AppendText(text, at, record);
    return TRUE;
}

// When it returns FALSE before the write, the value stored earlier is not touched.
BOOL SaveGameInProgress(void) {
    if (!AppState.KeepProgress) return FALSE;
    WCHAR text[ValueSize];
    if (!FormatGameInProgress(text, ValueSize)) return FALSE;
    return WriteGameInProgress(text);
}

// --- Reading the value back ------------------------------------------------

struct KeptGame {
    // Rolls made in the turn with the opening one counted, from 1 to RollsPerTurn.
    int RollCount;
    WCHAR Faces[DiceCount + 1];
    BOOL Picked[DiceCount];
    // Counts only where Filled is set; an open row holds 0 here as well.
    LONG Scores[RowCount];
    BOOL Filled[RowCount];
    RANDOMSTATE Random;
    DWORD DailyDate;  // 0 for a normal game
    BOOL DailyPractice;
    // Points into the parsed text, which must outlive this struct.
    LPCWSTR Record;
};

// The field that starts at `*at` and ends at the next ';' (or the end).
static int FieldEnd(LPCWSTR text, int at) {
    while (text[at] && text[at] != u';') ++at;
    return at;
}

// Takes lower-case digits only, as "%08x" writes them, and sets `*word` only on success.
static BOOL ReadHexWord(LPCWSTR text, int length, DWORD* word) {
    if (length != 8) return FALSE;
    DWORD value = 0;
    for (int i = 0; i < 8; ++i) {
        WCHAR c = text[i];
        int digit = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (digit < 0) return FALSE;
        value = value * 16 + (DWORD)digit;
    }
    *word = value;
    return TRUE;
}

// Goes through the fields from left to right; each must have its exact form and a ';' after it. On
// FALSE `game` may be partly filled and must not be used.
static BOOL ParseKeptGame(LPCWSTR text, KeptGame* game) {
    int at = FieldEnd(text, 0);
    // The length is tested first, so both characters are known to exist before they are read.
    if (at != 2 || text[0] != Version[0] || (text[1] != Version[1] && text[1] != DailyVersion[1]) || !text[at])
        return FALSE;
    const BOOL daily = text[1] == DailyVersion[1];
    // The roll count.
    int start = at + 1;
    at = FieldEnd(text, start);
    if (at != start + 1 || text[start] < u'1' || text[start] > u'0' + RollsPerTurn || !text[at]) return FALSE;
    game->RollCount = text[start] - u'0';
    // The dice and their picked states.
    start = at + 1;
    at = FieldEnd(text, start);
    if (at != start + DiceCount || !text[at]) return FALSE;
    for (int i = 0; i < DiceCount; ++i) {
        if (text[start + i] < u'1' || text[start + i] > u'6') return FALSE;
        game->Faces[i] = text[start + i];
    }
    game->Faces[DiceCount] = 0;
    start = at + 1;
    at = FieldEnd(text, start);
    if (at != start + DiceCount || !text[at]) return FALSE;
    for (int i = 0; i < DiceCount; ++i) {
        if (text[start + i] != u'0' && text[start + i] != u'1') return FALSE;
        game->Picked[i] = text[start + i] == u'1';
    }
    // The rows: fifteen numbers or empty fields, between commas.
    start = at + 1;
    at = FieldEnd(text, start);
    int row = 0, digits = 0;
    LONG number = 0;
    for (int i = start;; ++i) {
        // The end of the field acts as one more comma and closes the last row. The start "3,,0"
        // gives a first row of 3, an open second row and a third row filled with 0.
        WCHAR c = i < at ? text[i] : u',';
        if (c == u',') {
            // Stops a sixteenth field before it is written past the arrays.
            if (row >= RowCount) return FALSE;
            game->Filled[row] = digits > 0;
            game->Scores[row] = number;
            ++row;
            digits = 0;
            number = 0;
            if (i >= at) break;
        } else if (c >= u'0' && c <= u'9' && digits < 2) {
            number = number * 10 + (c - u'0');
            ++digits;
            if (number > HighestRowScore) return FALSE;
        } else {
            return FALSE;
        }
    }
    if (row != RowCount || !text[at]) return FALSE;
    // Random's state: four words of eight hexadecimal digits.
    start = at + 1;
    at = FieldEnd(text, start);
    // Four words of eight digits and three dots make 35 characters.
    if (at != start + 4 * 9 - 1 || !text[at]) return FALSE;
    for (int w = 0; w < RANDOM_STATE_WORDS; ++w) {
        // Word w starts at offset 9 * w with its dot just before: word 2 at 18, the dot at 17.
        if (w > 0 && text[start + 9 * w - 1] != u'.') return FALSE;
        if (!ReadHexWord(text + start + 9 * w, 8, &game->Random.words[w])) return FALSE;
    }
    game->DailyDate = 0;
    game->DailyPractice = FALSE;
    if (daily) {
        // The date, "p" after it for practice.
        start = at + 1;
        at = FieldEnd(text, start);
        if (!text[at] || (at - start != 10 && !(at - start == 11 && text[start + 10] == u'p'))) return FALSE;
        WCHAR date[DailyDateTextSize];
        // Copied out because the field ends in ';' or "p", and ParseDailyDate gets a terminated
        // string.
        for (int i = 0; i < 10; ++i) date[i] = text[start + i];
        date[10] = 0;
        if (!ParseDailyDate(date, &game->DailyDate)) return FALSE;
        game->DailyPractice = at - start == 11;
    }
    // The record must be the game shown: its rows, its dice, its rolls.
    game->Record = text + at + 1;
    DWORD rowsChosen = 0;
    int rolls = 0;
    WCHAR lastFaces[DiceCount + 1];
    int recordLength = lstrlenW(game->Record);
    // An empty record fails as well: a game under way has at least its opening roll.
    if (recordLength >= GameRecordSize ||
        !ParseGameRecord(game->Record, recordLength, &rowsChosen, &rolls, lastFaces) || recordLength == 0)
        return FALSE;
    DWORD rowsFilled = 0;
    for (int i = 0; i < RowCount; ++i)
        if (game->Filled[i]) rowsFilled |= 1u << i;
    // All fifteen bits set, 0x7FFF, would be a finished game with nothing left to continue.
    if (rowsFilled != rowsChosen || rowsFilled == (1u << RowCount) - 1) return FALSE;
    // The record's count leaves out the opening roll: "13355-12-66355" has one roll, so RollCount
    // must be 2 and the dice 66355.
    if (rolls + 1 != game->RollCount || lstrcmpW(lastFaces, game->Faces) != 0) return FALSE;
    // Nonzero, and so a success, unless all four words are zero.
    return game->Random.words[0] | game->Random.words[1] | game->Random.words[2] | game->Random.words[3];
}

// Expects a game that ParseKeptGame accepted, and checks nothing again.
static void ShowKeptGame(const KeptGame* game) {
    HWND window = AppState.MainWindow;
    AppState.GameStarted = 1;
    AppState.ScorePending = 0;
    // Must come before the loop, which adds each score to the end of its row's text.
    ResetScoreSheet(window);
    BOOL anyScored = FALSE;
    for (int i = 0; i < RowCount; ++i) {
        if (!game->Filled[i]) continue;
        HWND rowWindow = GetDlgItem(window, RowAt(i));
        WCHAR text[32];
        GetWindowTextW(rowWindow, text, 32);
        WCHAR score[16];
        // The score follows the row's name after a tab.
        wsprintfW(score, TEXT("\t%d"), (int)game->Scores[i]);
        lstrcatW(text, score);
        SetWindowTextW(rowWindow, text);
        anyScored = TRUE;
    }
    // The totals rows are written at a commit: before the first they stay bare.
    if (anyScored) UpdateTotals(window);
    for (int i = 0; i < DiceCount; ++i) {
        WCHAR face[2] = {game->Faces[i], 0};
        // The face goes in before the picked state, because BM_SETCHECK moves and repaints the die
        // from its text.
        SetDlgItemTextW(window, FirstDie + i, face);
        SendDlgItemMessageW(window, FirstDie + i, BM_SETCHECK, game->Picked[i] ? 1 : 0, 0);
    }
    // Play is of use only with a roll left and a die picked to take.
    if (game->RollCount < RollsPerTurn && AnyPicked(window)) {
        AppState.RollCount = game->RollCount;
        EnablePlay();
    } else {
        // Play's caption as the roll that made these dice left it: a roll
        // disables Play before its count moves on.
        AppState.RollCount = game->RollCount - 1;
        DisablePlay();
        AppState.RollCount = game->RollCount;
    }
    // Copies the record, so later turns are appended to it; ParseKeptGame has already checked that
    // it fits.
    SetGameRecord(game->Record);
    WinLayerSetRandomState(&game->Random);
    // 0 for a normal game, which also clears a date left in AppState.
    AppState.DailyDate = game->DailyDate;
    AppState.DailyPractice = game->DailyPractice;
}

// TRUE only when a kept game is now on the screen. No kept game is a quiet FALSE, while a value
// that can't be used is reported first.
BOOL RestoreGameInProgress(void) {
    if (!AppState.KeepProgress) return FALSE;
    WCHAR text[ValueSize];
    KeptGameRead read = TakeGameInProgress(text, ValueSize);
    if (read == NoKeptGame) return FALSE;
    KeptGame game;
    BOOL good = read == KeptGameText && ParseKeptGame(text, &game);
    if (!good) {
        ReportProblem(TEXT("the game in progress kept in the store is damaged or of another version; "
                           "starting a new game"));
        return FALSE;
    }
    // `game.Record` points into `text`, so this has to happen before the function returns.
    ShowKeptGame(&game);
    return TRUE;
}
