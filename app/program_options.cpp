// The program's own options on its command line (the layer takes its own
// before WinMain): --with-history, --history, --stats, --json, --daily[=DATE]
// and --daily-share, flags (and --daily's date) the layer hands to WinMain as
// its command line, and --review-line N, which its registration
// (script_extensions.cpp) hands over here.
#include "app/shell.h"

#include <cstring>

#include "stats/command_line.h"
#include "store/history.h"
#include "store/settings_store.h"
#include "store/problem_report.h"

BOOL HasProgramOption(LPCWSTR commandLine, LPCWSTR option) {
    int length = lstrlenW(option);
    for (LPCWSTR word = commandLine; word && *word;) {
        while (*word == u' ') ++word;
        int size = 0;
        while (word[size] && word[size] != u' ') ++size;
        if (size == length) {
            int i = 0;
            while (i < length && word[i] == option[i]) ++i;
            if (i == length) return TRUE;
        }
        word += size;
    }
    return FALSE;
}

BOOL ProgramOptionValue(LPCWSTR commandLine, LPCWSTR option, WCHAR* value, int size) {
    int length = lstrlenW(option);
    for (LPCWSTR word = commandLine; word && *word;) {
        while (*word == u' ') ++word;
        int wordSize = 0;
        while (word[wordSize] && word[wordSize] != u' ') ++wordSize;
        int i = 0;
        while (i < length && i < wordSize && word[i] == option[i]) ++i;
        if (i == length && wordSize > length && word[length] == u'=') {
            int valueLength = wordSize - length - 1;
            if (valueLength >= size) valueLength = size - 1;
            for (int c = 0; c < valueLength; ++c) value[c] = word[length + 1 + c];
            value[valueLength] = 0;
            return TRUE;
        }
        word += wordSize;
    }
    return FALSE;
}

static void PrintLine(LPCWSTR text) {
    enum { LineSize = 1024 };
    char line[LineSize * 4 + 1];
    int length = Utf16ToUtf8(text, lstrlenW(text), line, LineSize * 4);
    line[length++] = '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, (DWORD)length, &written, NULL);
}

int PrintDailyShare(void) {
    WCHAR text[1024];
    if (!LoadDailyShare(text, 1024)) {
        ReportProblem(TEXT("no daily game has ended yet"));
        return 1;
    }
    PrintLine(text);
    return 0;
}

int PrintHistoryPath(void) {
    WCHAR path[MAX_PATH];
    if (!GetHistoryPath(path, FALSE)) {
        ReportProblem(TEXT("there is no folder for per-user data (neither XDG_DATA_HOME nor a home)"));
        return 1;
    }
    PrintLine(path);
    return 0;
}

// The game that --review-line names: a number from 1, or "-"; empty when
// none was given.
static char g_reviewLine[16];

void RequestReviewLine(const char* which) {
    std::strncpy(g_reviewLine, which, sizeof g_reviewLine - 1);
}

int RunPrintingOption(LPCWSTR commandLine) {
    const BOOL json = HasProgramOption(commandLine, TEXT("--json"));
    if (g_reviewLine[0]) return PrintHistoryReview(g_reviewLine, json);
    if (HasProgramOption(commandLine, TEXT("--stats"))) return PrintStatistics(json);
    if (HasProgramOption(commandLine, TEXT("--history"))) return PrintHistoryPath();
    if (HasProgramOption(commandLine, TEXT("--daily-share"))) return PrintDailyShare();
    return -1;
}
