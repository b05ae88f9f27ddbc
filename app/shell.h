// The application shell: start-up, the single-instance rule, the control
// classes and the message loop.
#pragma once

#include <windows.h>

#include "app/pump.h"

HANDLE AcquireSingleInstance(LPCWSTR mutexName);
ATOM RegisterDiceClass(void);
ATOM RegisterGlyphClass(void);

// Start-up after the single-instance check and the class registrations:
// creates, lays out and shows the main window. FALSE when start-up ends.
BOOL OpenMainWindow(HINSTANCE instance, int showCommand);
// The program's own options, words of WinMain's command line.
BOOL HasProgramOption(LPCWSTR commandLine, LPCWSTR option);
// The value of the word "OPTION=VALUE", cut to `size` - 1 characters;
// FALSE when there is no such word.
BOOL ProgramOptionValue(LPCWSTR commandLine, LPCWSTR option, WCHAR* value, int size);
// --history: the history's path on standard output; the exit status.
int PrintHistoryPath(void);
// The options that print and end the run without a window (--review-line,
// --stats, --history): the exit status, or -1 when none was given.
int RunPrintingOption(LPCWSTR commandLine);
// --review-line's value ("N" or "-"), once checked.
void RequestReviewLine(const char* which);
// --daily-share: the share line of the last daily game that ended in a
// player's run, on standard output; the exit status (1 when there is none).
int PrintDailyShare(void);
// The message loop, until the quit message.
void RunMessageLoop(void);
