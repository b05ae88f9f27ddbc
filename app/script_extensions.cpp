// What the program adds to the layer's automation and command line: its own
// options, which WinMain then finds on its command line (or, for
// --review-line, is handed), and the advisor's and the statistics' script
// commands and options. Desktop Windows has neither; its build leaves
// this file out.
#include <winlayer.h>

#include <cstring>

#include "advisor/script_commands.h"
#include "app/daily_date.h"
#include "app/shell.h"
#include "stats/script_commands.h"

// WinMain reads them from its command line: taking them here checks nothing.
static const char* CALLBACK TakeFlag(const char* value) {
    (void)value;
    return NULL;
}

// --json goes with it.
static const char* CALLBACK TakeStatsFlag(const char* value) {
    (void)value;
    AcceptJsonOption();
    return NULL;
}

static const char* CALLBACK TakeReviewLine(const char* value) {
    const char* bad = "a game of the history, counted from 1 (the oldest), or - for a line on standard input";
    const size_t length = std::strlen(value);
    if (length == 0 || length >= 16) return bad;
    if (std::strcmp(value, "-") != 0) {
        if (value[0] == '0') return bad;
        for (size_t i = 0; i < length; ++i)
            if (value[i] < '0' || value[i] > '9') return bad;
    }
    RequestReviewLine(value);
    AcceptJsonOption();
    return NULL;
}

// --daily=DATE: checked here too, so that a bad date is said with the usage.
static const char* CALLBACK TakeDailyDate(const char* value) {
    if (!value) return NULL;
    WCHAR text[16];
    int length = 0;
    while (value[length] && length < 15) {
        text[length] = (WCHAR)(unsigned char)value[length];
        ++length;
    }
    text[length] = 0;
    DWORD date = 0;
    return value[length] == 0 && ParseDailyDate(text, &date) ? NULL : "a date YYYY-MM-DD";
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
    static const WINPROGRAMOPTION kDaily = {
        "--daily", "[=DATE]",
        "start with the daily game of today, or of DATE (YYYY-MM-DD, UTC;\n"
        "                  any other day's is practice)",
        NULL, TakeDailyDate, NULL};
    static const WINPROGRAMOPTION kDailyShare = {"--daily-share", NULL,
                                                 "show the share line of the last daily game that ended",
                                                 "--daily-share", TakeFlag, NULL};
    RegisterAdvisorExtensions();
    RegisterStatsExtensions();
    WinLayerAddProgramOption(&kWithHistory);
    WinLayerAddProgramOption(&kHistory);
    WinLayerAddProgramOption(&kStats);
    WinLayerAddProgramOption(&kReviewLine);
    // The daily game's date shapes the dice: a recording's replay names it.
    WinLayerAddProgramOptionEx(&kDaily, PROGRAMOPTION_VALUE_AFTER_EQUALS | PROGRAMOPTION_IN_REPLAY);
    WinLayerAddProgramOption(&kDailyShare);
}
