// The program's own options on its command line (the layer takes its own
// before WinMain): --with-history and --history, flags the layer hands to
// WinMain as its command line.
#include "app/shell.h"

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
