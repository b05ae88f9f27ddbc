// What the program adds to the layer's automation and command line: its own
// options, which WinMain then finds on its command line, and the advisor's
// script commands and options. Desktop Windows has neither; its build leaves
// this file out.
#include <winlayer.h>

#include "advisor/script_commands.h"

// WinMain reads them from its command line: taking them here checks nothing.
static const char* CALLBACK TakeFlag(const char* value) {
    (void)value;
    return NULL;
}

void WINAPI RegisterScriptExtensions(void) {
    static const WINPROGRAMOPTION kWithHistory = {
        "--with-history", NULL,
        "with --headless or --script: keep the game in progress and the history\n"
        "                  as a player's run does",
        NULL, TakeFlag, NULL};
    static const WINPROGRAMOPTION kHistory = {"--history", NULL, "show the path of the history of finished games",
                                              "--history", TakeFlag, NULL};
    RegisterAdvisorExtensions();
    WinLayerAddProgramOption(&kWithHistory);
    WinLayerAddProgramOption(&kHistory);
}
