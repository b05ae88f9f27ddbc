// The history of finished games: history.csv in the program's folder of
// per-user data, one line per game (columns in docs/automation.md, "The
// history"), read and written through the file calls alone.
#pragma once

#include <windows.h>

#include "app/sheet_rows.h"

enum { HistoryRowCount = CategoryCount, HistoryFieldCount = 22 };

// One line as read: numbers, and the texts as they stand in the file
// (valid only during the callback that gets them).
struct HistoryGame {
    LONG Score;
    LONG UpperSubtotal;
    LONG Bonus;
    LONG Rows[HistoryRowCount];  // sheet order: Ones to Sixes, One Pair to Quintro; 0 when open
    DWORD RowsFilled;  // bit i: row i was played (all fifteen unless a daily result was left)
    BOOL Finished;     // all fifteen rows: only a daily result may be left unfinished
    const char* Ended;  // "YYYY-MM-DDTHH:MM:SSZ", not terminated
    int EndedLength;
    const char* Daily;  // "YYYY-MM-DD" for a date's daily result, else empty
    int DailyLength;
    const char* Version;
    int VersionLength;
    const char* Record;  // the game's record (game/game_record.h)
    int RecordLength;
};

struct HistoryCounts {
    DWORD Games;    // lines read
    DWORD Damaged;  // lines skipped: fields missing, out of range or inconsistent
    BOOL Torn;      // the last line had no line end (a write cut short): ignored
};

typedef void (*HISTORYGAMEPROC)(const HistoryGame* game, void* context);

// The history's path. With `create`, the folders on the way are made.
BOOL GetHistoryPath(WCHAR* path, BOOL create);
// Reads every line of the file at `path`, calling `proc` (when not NULL)
// for each good one in order. FALSE when the file cannot be read; a missing
// file is an empty history (TRUE, no games).
BOOL ReadHistory(LPCWSTR path, HISTORYGAMEPROC proc, void* context, HistoryCounts* counts);
// Checks one line (without its line end) and fills `game`.
BOOL ParseHistoryLine(const char* line, int length, HistoryGame* game);

// The finished game on the sheet (or a daily result left unfinished, with
// its open rows empty), with its record and the time now, as a
// line of the history at `path`: one append and one flush to the disk. The
// header comes first in a new file; after a last line that was cut short,
// the new line starts on a line of its own.
BOOL AppendHistoryLine(LPCWSTR path);
// The line that AppendHistoryLine would write, with its line end; its length.
int FormatHistoryLine(char* line, int size);
