/*
 * Turns the game on the sheet into one CSV line, and reads such lines back with checks strict
 * enough to reject an edited or damaged one. AppendHistoryLine has FormatHistoryLine read the row
 * controls, AppState and the game record, so it must run while these still hold the game.
 * ReadHistory loads the whole file, cuts it into lines and gives each to ParseHistoryLine, which
 * adds up the rows again and has the record parsed. Writer and reader share one column order, so a
 * change to it must reach the header, the formatter and the field indexes together.
 */
#include "store/history.h"

#include <shlobj.h>
#include <winlayer/program.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"
#include "game/game_record.h"
#include "game/score_sheet.h"
#include "store/problem_report.h"

static const char HistoryHeader[] =
    "Ended,Score,SubTotal,Bonus,Ones,Twos,Threes,Fours,Fives,Sixes,One Pair,Two Pair,Three Of A Kind,"
    "Four Of A Kind,Small Straight,Large Straight,Full House,Chance,Quintro,Daily,Version,Record\r\n";

// HistoryLineSize is both the room AppendHistoryLine sets aside for a line and the least
// FormatHistoryLine accepts.
enum { HistoryLineSize = 1024, EndedLength = 20, HighestRowScore = 50 };

BOOL GetHistoryPath(WCHAR* path, BOOL create) {
    // Without `create` the path is only put together, not checked, so asking for it makes no
    // folder.
    int folder = CSIDL_APPDATA | (create ? CSIDL_FLAG_CREATE : CSIDL_FLAG_DONT_VERIFY);
    if (FAILED(SHGetFolderPathW(NULL, folder, NULL, SHGFP_TYPE_CURRENT, path))) return FALSE;
    // The two parts added below take 10 and 12 characters and a terminator, which 32 covers;
    // `path` must have room for MAX_PATH characters.
    if (lstrlenW(path) + 32 >= MAX_PATH) return FALSE;
    lstrcatW(path, TEXT("/quintroce"));
    if (create && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(path, NULL)) return FALSE;
    lstrcatW(path, TEXT("/history.csv"));
    return TRUE;
}


// Digits come out lowest first, so they are gathered and then copied backwards: 407 is held as 7,
// 0, 4. The loop runs once even for 0, which gives "0" and not an empty field.
static int AppendNumber(char* out, int at, LONG value) {
    char digits[12];
    int count = 0;
    DWORD magnitude = value < 0 ? (DWORD)(-value) : (DWORD)value;
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0) out[at++] = '-';
    while (count) out[at++] = digits[--count];
    return at;
}

// Keeps the leading zero that the fixed shapes in IsEndedTime and IsDailyDate need: 7 gives "07".
static int AppendTwoDigits(char* out, int at, int value) {
    out[at++] = (char)('0' + value / 10 % 10);
    out[at++] = (char)('0' + value % 10);
    return at;
}

// Takes YYYYMMDD apart by division: 20250309 gives 2025, then 202503 % 100 = 3, then 9, written
// "2025-03-09".
static int AppendDailyDate(char* out, int at, DWORD date) {
    at = AppendNumber(out, at, (LONG)(date / 10000));
    out[at++] = '-';
    at = AppendTwoDigits(out, at, (int)(date / 100 % 100));
    out[at++] = '-';
    return AppendTwoDigits(out, at, (int)(date % 100));
}

// Writes fields 0 to 21 in the header's order: the time, three totals, fifteen rows, the daily
// date, the version and the record. The line gets no terminating zero, so callers go by the
// length; 0 means the buffer was too small and nothing was written.
int FormatHistoryLine(char* line, int size) {
    if (size < HistoryLineSize) return 0;
    SYSTEMTIME now;
    // UTC, as the closing 'Z' says.
    GetSystemTime(&now);
    int at = AppendNumber(line, 0, now.wYear);
    line[at++] = '-';
    at = AppendTwoDigits(line, at, now.wMonth);
    line[at++] = '-';
    at = AppendTwoDigits(line, at, now.wDay);
    line[at++] = 'T';
    at = AppendTwoDigits(line, at, now.wHour);
    line[at++] = ':';
    at = AppendTwoDigits(line, at, now.wMinute);
    line[at++] = ':';
    at = AppendTwoDigits(line, at, now.wSecond);
    line[at++] = 'Z';
    // The rows as they stand: every row of a finished game, those played of
    // a daily result left unfinished; the tentative score is not the game's.
    LONG upper = 0, lower = 0;
    LONG rows[HistoryRowCount];
    BOOL filled[HistoryRowCount];
    for (int i = 0; i < HistoryRowCount; ++i) {
        rows[i] = ReadRowScore(GetDlgItem(AppState.MainWindow, CategoryRow(i)), &filled[i]);
        // A pending score already shows in its row but has not been chosen, so the row counts as
        // open and adds nothing to the totals.
        if (AppState.ScorePending && (int)AppState.PendingCategory == CategoryRow(i)) filled[i] = FALSE;
        if (!filled[i]) rows[i] = 0;
        if (i < UpperCategoryCount)
            upper += rows[i];
        else
            lower += rows[i];
    }
    // Worked out from the rows by the same rule as in ParseHistoryLine, which refuses a line where
    // the two differ.
    LONG bonus = upper >= BonusSubtotal ? UpperBonus : 0;
    line[at++] = ',';
    at = AppendNumber(line, at, upper + bonus + lower);
    line[at++] = ',';
    at = AppendNumber(line, at, upper);
    line[at++] = ',';
    at = AppendNumber(line, at, bonus);
    for (int i = 0; i < HistoryRowCount; ++i) {
        line[at++] = ',';
        // An open row leaves its field empty, which sets it apart from a row played for 0.
        if (filled[i]) at = AppendNumber(line, at, rows[i]);
    }
    line[at++] = ',';
    // The date of a daily game that is the date's result; practice is not.
    if (AppState.DailyDate && !AppState.DailyPractice) at = AppendDailyDate(line, at, AppState.DailyDate);
    line[at++] = ',';
    // The bound is 64 + 2 * 15 * 4 = 184, so a long version cannot use up the space the record
    // needs.
    for (const char* v = win_program_identity.version; *v && at < 64 + 2 * HistoryRowCount * 4; ++v) line[at++] = *v;
    line[at++] = ',';
    LPCWSTR record = GetGameRecord();
    // Stopping at size - 3 leaves room for the two characters of the line end.
    for (int i = 0; record[i] && at < size - 3; ++i) line[at++] = (char)record[i];
    line[at++] = '\r';
    line[at++] = '\n';
    return at;
}

// Whether the file's last byte is a line end; TRUE for an empty file.
static BOOL EndsWithLineEnd(HANDLE file, LONGLONG size) {
    if (size == 0) return TRUE;
    LARGE_INTEGER last;
    last.QuadPart = size - 1;
    char byte = 0;
    DWORD read = 0;
    // A byte that cannot be read counts as a line end, so no break is added. Moving the file
    // position does not move the later write: a handle with append access alone writes at the end.
    if (!SetFilePointerEx(file, last, NULL, FILE_BEGIN) || !ReadFile(file, &byte, 1, &read, NULL)) return TRUE;
    return read == 1 && byte == '\n';
}

BOOL AppendHistoryLine(LPCWSTR path) {
    // Room for the longest case, header and line together; the cut-line case needs only two
    // characters before the line.
    char text[sizeof HistoryHeader + HistoryLineSize + 2];
    int length = 0;
    // Creates a missing file but not its folder, which GetHistoryPath makes when called with
    // `create`. Others may read meanwhile, but not open the file for writing.
    HANDLE file = CreateFileW(path, GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        WCHAR message[MAX_PATH + 64];
        wsprintfW(message, TEXT("cannot add the game to the history %s"), path);
        ReportProblem(message);
        return FALSE;
    }
    LARGE_INTEGER size;
    size.QuadPart = 0;
    GetFileSizeEx(file, &size);
    if (size.QuadPart == 0) {
        for (const char* h = HistoryHeader; *h; ++h) text[length++] = *h;
    } else if (!EndsWithLineEnd(file, size.QuadPart)) {
        // The cut line stays as it is, a damaged line that readers skip.
        text[length++] = '\r';
        text[length++] = '\n';
    }
    length += FormatHistoryLine(text + length, HistoryLineSize);
    DWORD written = 0;
    // Header or line break and the game go out in a single write; TRUE needs both the write and
    // the flush to succeed.
    BOOL done = WriteFile(file, text, (DWORD)length, &written, NULL) && FlushFileBuffers(file);
    CloseHandle(file);
    return done;
}

// --- Reading ---------------------------------------------------------------

struct Field {
    const char* Text;
    int Length;
};

// Splits a line at its commas; a field may stand in double quotes (a
// spreadsheet that saved the file may add them), though none of this
// history's fields needs them. The count of fields, or -1 for bad quoting.
static int SplitFields(const char* line, int length, Field* fields, int capacity) {
    // The fields point into `line` and are not copied. `7,,"a,b"` gives three: 7, an empty one,
    // and a,b without its quotes. A comma at the very end opens one more empty field, and an empty
    // line is one empty field.
    int count = 0, at = 0;
    for (;;) {
        // More fields than `capacity` also give -1, so the array is not overrun.
        if (count == capacity) return -1;
        Field* field = &fields[count++];
        if (at < length && line[at] == '"') {
            int start = ++at;
            while (at < length && line[at] != '"') ++at;
            if (at >= length) return -1;
            field->Text = line + start;
            field->Length = at - start;
            ++at;
            // Only a comma or the line's end may follow a closing quote, so a doubled quote inside
            // a field is refused.
            if (at < length && line[at] != ',') return -1;
        } else {
            int start = at;
            while (at < length && line[at] != ',') {
                if (line[at] == '"') return -1;
                ++at;
            }
            field->Text = line + start;
            field->Length = at - start;
        }
        if (at >= length) return count;
        ++at;  // the comma
    }
}

// Takes one to three plain digits, with no sign or space, so the sum stays within 999 and cannot
// overflow. `value` is set only on success.
static BOOL ReadNumber(const Field* field, LONG highest, LONG* value) {
    if (field->Length < 1 || field->Length > 3) return FALSE;
    LONG number = 0;
    for (int i = 0; i < field->Length; ++i) {
        char c = field->Text[i];
        if (c < '0' || c > '9') return FALSE;
        number = number * 10 + (c - '0');
    }
    if (number > highest) return FALSE;
    *value = number;
    return TRUE;
}

// Compares character by character with the shape, where 'd' stands for a digit; the ranges of
// month, day and time are not looked at.
static BOOL IsEndedTime(const Field* field) {
    static const char Shape[] = "dddd-dd-ddTdd:dd:ddZ";
    if (field->Length != EndedLength) return FALSE;
    for (int i = 0; i < EndedLength; ++i) {
        char c = field->Text[i];
        if (Shape[i] == 'd' ? (c < '0' || c > '9') : c != Shape[i]) return FALSE;
    }
    return TRUE;
}

// An empty field passes, as it marks a game that is no daily result. The day may be up to 31
// whatever the month.
static BOOL IsDailyDate(const Field* field) {
    static const char Shape[] = "dddd-dd-dd";
    if (field->Length == 0) return TRUE;
    if (field->Length != 10) return FALSE;
    for (int i = 0; i < 10; ++i) {
        char c = field->Text[i];
        if (Shape[i] == 'd' ? (c < '0' || c > '9') : c != Shape[i]) return FALSE;
    }
    int month = (field->Text[5] - '0') * 10 + (field->Text[6] - '0');
    int day = (field->Text[8] - '0') * 10 + (field->Text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// A whole game's record, or with `partial` one that has chosen exactly the
// rows `filled` (a daily result left unfinished).
static BOOL IsRecord(const Field* field, BOOL partial, DWORD filled) {
    enum { AllRows = (1 << HistoryRowCount) - 1 };
    WCHAR record[GameRecordSize] = {0};
    // The lower limit keeps the index Length - 2 below in range; the upper one leaves a zero at
    // the end of `record`.
    if (field->Length < 2 || field->Length >= GameRecordSize) return FALSE;
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended: 0xE9 becomes
    // 0x00E9, not 0xFFE9.
    for (int i = 0; i < field->Length; ++i) record[i] = (WCHAR)(unsigned char)field->Text[i];
    DWORD rows = 0;
    int rolls = 0;
    if (!ParseGameRecord(record, field->Length, &rows, &rolls, NULL)) return FALSE;
    if (partial) return rows == filled;
    return rows == AllRows && field->Text[field->Length - 2] == ':';
}

// Totals are recomputed, not believed, so changing one row alone makes the line fail. On FALSE
// `game` may be partly filled and must not be used; on TRUE every member is set, so one
// HistoryGame can serve line after line.
BOOL ParseHistoryLine(const char* line, int length, HistoryGame* game) {
    // One spare place lets a line with a field too many be counted as 23 and refused.
    Field fields[HistoryFieldCount + 1];
    if (SplitFields(line, length, fields, HistoryFieldCount + 1) != HistoryFieldCount) return FALSE;
    if (!IsEndedTime(&fields[0]) || !IsDailyDate(&fields[19])) return FALSE;
    if (!ReadNumber(&fields[1], 999, &game->Score) || !ReadNumber(&fields[2], 999, &game->UpperSubtotal) ||
        !ReadNumber(&fields[3], UpperBonus, &game->Bonus))
        return FALSE;
    // Only a daily result may have been left with rows open.
    const BOOL daily = fields[19].Length > 0;
    LONG upper = 0, lower = 0;
    game->RowsFilled = 0;
    for (int i = 0; i < HistoryRowCount; ++i) {
        game->Rows[i] = 0;
        // Left out of RowsFilled, the row then has to be missing from the record too. In a game
        // that is not daily, ReadNumber refuses the empty field.
        if (daily && fields[4 + i].Length == 0) continue;
        if (!ReadNumber(&fields[4 + i], HighestRowScore, &game->Rows[i])) return FALSE;
        game->RowsFilled |= 1u << i;
        if (i < UpperCategoryCount)
            upper += game->Rows[i];
        else
            lower += game->Rows[i];
    }
    game->Finished = game->RowsFilled == (1u << HistoryRowCount) - 1;
    LONG bonus = upper >= BonusSubtotal ? UpperBonus : 0;
    if (upper != game->UpperSubtotal || bonus != game->Bonus || upper + bonus + lower != game->Score) return FALSE;
    if (fields[20].Length == 0 || !IsRecord(&fields[21], !game->Finished, game->RowsFilled)) return FALSE;
    game->Ended = fields[0].Text;
    game->EndedLength = fields[0].Length;
    game->Daily = fields[19].Text;
    game->DailyLength = fields[19].Length;
    game->Version = fields[20].Text;
    game->VersionLength = fields[20].Length;
    game->Record = fields[21].Text;
    game->RecordLength = fields[21].Length;
    return TRUE;
}

static BOOL IsHeader(const char* line, int length) {
    static const char Start[] = "Ended,";
    if (length < 6) return FALSE;
    for (int i = 0; i < 6; ++i)
        if (line[i] != Start[i]) return FALSE;
    return TRUE;
}

BOOL ReadHistory(LPCWSTR path, HISTORYGAMEPROC proc, void* context, HistoryCounts* counts) {
    counts->Games = 0;
    counts->Damaged = 0;
    counts->Torn = FALSE;
    // Sharing for writing lets this open succeed while AppendHistoryLine has the file open.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, NULL);
    if (file == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    LARGE_INTEGER size;
    // The limit of 1 GiB keeps the size within a DWORD and `length + 1` from wrapping.
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x40000000) {
        CloseHandle(file);
        return FALSE;
    }
    DWORD length = (DWORD)size.QuadPart;
    char* text = new char[length + 1];
    DWORD read = 0;
    BOOL done = ReadFile(file, text, length, &read, NULL);
    CloseHandle(file);
    if (!done) {
        delete[] text;
        return FALSE;
    }
    DWORD start = 0;
    BOOL first = TRUE;
    HistoryGame game;
    while (start < read) {
        DWORD end = start;
        while (end < read && text[end] != '\n') ++end;
        if (end == read) {
            counts->Torn = TRUE;
            break;
        }
        // Drops the '\r' of a "\r\n" end, so files with bare '\n' read the same. Testing `end >
        // start` first keeps the look back inside this line.
        DWORD stop = end > start && text[end - 1] == '\r' ? end - 1 : end;
        const char* line = text + start;
        int lineLength = (int)(stop - start);
        // Only the file's first line may be a header; a repeated one further down counts as
        // damaged.
        if (first && IsHeader(line, lineLength)) {
            // the column names
        } else if (lineLength == 0) {
            // a blank line says nothing
        } else if (ParseHistoryLine(line, lineLength, &game)) {
            counts->Games++;
            if (proc) proc(&game, context);
        } else {
            counts->Damaged++;
        }
        first = FALSE;
        start = end + 1;
    }
    delete[] text;
    return TRUE;
}
