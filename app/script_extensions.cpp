// What the program adds to the layer's automation and command line: its own
// options, which WinMain then finds on its command line, and the advisor's
// script commands and options. Desktop Windows has neither; its build leaves
// this file out.
#include <winlayer.h>

#include "advisor/script_commands.h"
#include "app/daily_date.h"

// WinMain reads them from its command line: taking them here checks nothing.
static const char* CALLBACK TakeFlag(const char* value) {
    (void)value;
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
    static const WINPROGRAMOPTION kDaily = {
        "--daily", "[=DATE]",
        "start with the daily game of today, or of DATE (YYYY-MM-DD, UTC;\n"
        "                  any other day's is practice)",
        NULL, TakeDailyDate, NULL};
    static const WINPROGRAMOPTION kDailyShare = {"--daily-share", NULL,
                                                 "show the share line of the last daily game that ended",
                                                 "--daily-share", TakeFlag, NULL};
    RegisterAdvisorExtensions();
    WinLayerAddProgramOption(&kWithHistory);
    WinLayerAddProgramOption(&kHistory);
    // The daily game's date shapes the dice: a recording's replay names it.
    WinLayerAddProgramOptionEx(&kDaily, PROGRAMOPTION_VALUE_AFTER_EQUALS | PROGRAMOPTION_IN_REPLAY);
    WinLayerAddProgramOption(&kDailyShare);
}
