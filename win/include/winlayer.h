// Queries and hooks of the window layer that Win32 does not have: for tests,
// benchmarks and the automation interface.
#pragma once

#include "windows.h"

// Drawing objects (brushes, pens, fonts, bitmaps) and icons that the program
// created and has not yet deleted; stock objects are not counted.
DWORD WinLayerLiveGdiObjects(void);
DWORD WinLayerLiveIcons(void);
// Device contexts obtained (GetDC, BeginPaint, CreateCompatibleDC...) and
// not yet released or deleted.
DWORD WinLayerLiveDcs(void);

// The whole state of Random(), for a program that keeps a game across runs:
// after WinLayerSetRandomState with what WinLayerGetRandomState gave, Random
// returns the same values as it did after the read, in this run or another.
// Reading seeds the generator if nothing has drawn yet. A restored state
// replaces the seed (--seed or the system's). The words are opaque; a state
// of four zeros is refused (FALSE, ERROR_INVALID_PARAMETER), as is NULL.
#define RANDOM_STATE_WORDS 4
typedef struct tagRANDOMSTATE {
    DWORD words[RANDOM_STATE_WORDS];
} RANDOMSTATE;
BOOL WinLayerGetRandomState(RANDOMSTATE* state);
BOOL WinLayerSetRandomState(const RANDOMSTATE* state);

// TRUE for a run that tests or automation drive (--headless, --script or
// --review, or a program run inside a test process): a program then keeps
// nothing of the player's unless its command line asks for it.
BOOL WinLayerIsAutomatedRun(void);

// Script commands of the program's own (see docs/automation.md). A program
// that adds any defines RegisterScriptExtensions, which the layer's main()
// calls before it reads the script, and registers each command there. The
// procedure gets the text after the command's name: first while the script
// is checked, with no reply buffer (a negative result rejects the line),
// then when the line comes, with a buffer of `replySize` bytes for its
// reply, UTF-8 text that goes to standard output with a line break after
// it. It returns the reply's length; when that is `replySize` or more, it
// is called again with a buffer large enough. A negative result then fails
// the line.
typedef int(CALLBACK* SCRIPTCOMMANDPROC)(const char* arguments, char* reply, int replySize);
BOOL WinLayerAddScriptCommand(const char* name, SCRIPTCOMMANDPROC proc);
// The same for a command that changes nothing of the program (as `dump`):
// the line after it at the same script time runs at once, rather than wait
// for the program to be idle, which it is not during an animation.
BOOL WinLayerAddReadingScriptCommand(const char* name, SCRIPTCOMMANDPROC proc);
void WINAPI RegisterScriptExtensions(void);
