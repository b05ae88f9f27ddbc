// The program's own options on its command line (the layer takes its own
// before WinMain): --with-history, --history, --stats and --json, flags the
// layer hands to WinMain as its command line, and --review-line N, which its
// registration (script_extensions.cpp) hands over here.
#include "app/shell.h"

#include <cstring>

#include "stats/command_line.h"
#include "store/history.h"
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

int PrintHistoryPath(void) {
    WCHAR path[MAX_PATH];
    if (!GetHistoryPath(path, FALSE)) {
        ReportProblem(TEXT("there is no folder for per-user data (neither XDG_DATA_HOME nor a home)"));
        return 1;
    }
    char line[MAX_PATH * 4 + 1];
    int length = Utf16ToUtf8(path, lstrlenW(path), line, MAX_PATH * 4);
    line[length++] = '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, (DWORD)length, &written, NULL);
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
    return -1;
}
