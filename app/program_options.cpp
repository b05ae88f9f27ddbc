// The program's own options on its command line (the layer takes its own
// before WinMain): --with-history, --history and --stats, flags the layer
// hands to WinMain as its command line, --review-line N, and the advisor's
// and the statistics'.
#include "app/shell.h"

#include <winlayer.h>

#include <cstring>

#include "advisor/script_commands.h"
#include "stats/command_line.h"
#include "stats/script_commands.h"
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

// WinMain reads them from its command line: taking them here checks nothing.
static const char* CALLBACK TakeFlag(const char* value) {
    (void)value;
    return NULL;
}

static const char* CALLBACK TakeStatsFlag(const char* value) {
    (void)value;
    AcceptJsonOption();
    return NULL;
}

// The game that --review-line names: a number from 1, or "-".
static char g_reviewLine[16];

static const char* CALLBACK TakeReviewLine(const char* value) {
    const char* bad = "a game of the history, counted from 1 (the oldest), or - for a line on standard input";
    int length = (int)std::strlen(value);
    if (length == 0 || length >= (int)sizeof g_reviewLine) return bad;
    if (!(length == 1 && value[0] == '-')) {
        if (value[0] == '0') return bad;
        for (int i = 0; i < length; ++i)
            if (value[i] < '0' || value[i] > '9') return bad;
    }
    std::strcpy(g_reviewLine, value);
    AcceptJsonOption();
    return NULL;
}

int RunPrintingOption(LPCWSTR commandLine) {
    const BOOL json = HasProgramOption(commandLine, TEXT("--json"));
    if (g_reviewLine[0]) return PrintHistoryReview(g_reviewLine, json);
    if (HasProgramOption(commandLine, TEXT("--stats"))) return PrintStatistics(json);
    if (HasProgramOption(commandLine, TEXT("--history"))) return PrintHistoryPath();
    return -1;
}

void WINAPI RegisterScriptExtensions(void) {
    static const WINPROGRAMOPTION kWithHistory = {
        "--with-history", NULL,
        "with --headless or --script: keep the game in progress and the history\n"
        "                  as a player's run does",
        NULL, TakeFlag, NULL};
    static const WINPROGRAMOPTION kHistory = {"--history", NULL, "show the path of the history of finished games",
                                              "--history", TakeFlag, NULL};
    static const WINPROGRAMOPTION kStats = {"--stats", NULL,
                                            "print the statistics of the history (with --json: as JSON)",
                                            "--stats [--json]", TakeStatsFlag, NULL};
    static const WINPROGRAMOPTION kReviewLine = {
        "--review-line", "N",
        "review game N of the history (1 the oldest), or a line of it given on\n"
        "                  standard input for -, from its record",
        "--review-line N|- [--json]", TakeReviewLine, NULL};
    RegisterAdvisorExtensions();
    RegisterStatsExtensions();
    WinLayerAddProgramOption(&kWithHistory);
    WinLayerAddProgramOption(&kHistory);
    WinLayerAddProgramOption(&kStats);
    WinLayerAddProgramOption(&kReviewLine);
}
