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
// calls before it reads the script, and registers each command there. Each
// procedure gets the text after the command's name:
// - check, while the script is read: whether the line is good. It must
//   change nothing; a null check takes any arguments.
// - prepare, once the whole script is good and before any of it runs, for
//   each of its lines of the command: what the program must do from its
//   start for the line to come (may be null).
// - run, when the line comes, with a buffer of `replySize` bytes for its
//   reply, UTF-8 text that goes to standard output with a line break after
//   it. It returns the reply's length; when that is `replySize` or more, it
//   is called again with a buffer large enough. A negative result fails the
//   line.
typedef BOOL(CALLBACK* SCRIPTCHECKPROC)(const char* arguments);
typedef void(CALLBACK* SCRIPTPREPAREPROC)(const char* arguments);
typedef int(CALLBACK* SCRIPTRUNPROC)(const char* arguments, char* reply, int replySize);
typedef struct WINSCRIPTCOMMAND {
    const char* name;  // a new lower-case word: letters, digits, '-' and '_'
    SCRIPTCHECKPROC check;
    SCRIPTPREPAREPROC prepare;
    SCRIPTRUNPROC run;
    // TRUE for a command that changes nothing of the program (as `dump`):
    // the line after it at the same script time runs at once, rather than
    // wait for the program to be idle, which it is not during an animation.
    BOOL changesNothing;
} WINSCRIPTCOMMAND;
BOOL WinLayerAddScriptCommandEx(const WINSCRIPTCOMMAND* command);
// The same with one procedure for check and run: called with no reply
// buffer to check (a negative result rejects the line), and as `run`.
typedef int(CALLBACK* SCRIPTCOMMANDPROC)(const char* arguments, char* reply, int replySize);
BOOL WinLayerAddScriptCommand(const char* name, SCRIPTCOMMANDPROC proc);
// The same for a command that changes nothing of the program.
BOOL WinLayerAddReadingScriptCommand(const char* name, SCRIPTCOMMANDPROC proc);
void WINAPI RegisterScriptExtensions(void);

// Command-line options of the program's own, added in
// RegisterScriptExtensions too (main() calls it before it reads the command
// line). `take` gets the option's value (NULL for a flag) and returns NULL,
// or what a good value is ("a file name") for the layer's message. The
// program's flags given are WinMain's command line too, separated by a space.
typedef const char*(CALLBACK* PROGRAMOPTIONPROC)(const char* value);
typedef struct WINPROGRAMOPTION {
    const char* name;       // "--word"
    const char* valueName;  // the value as --help shows it; NULL for a flag
    const char* help;       // the option's line in --help
    const char* usage;      // a usage line of its own after the program's name, or NULL
    PROGRAMOPTIONPROC take;
    // Once the whole command line is read, for an option it holds: NULL, or
    // why the command line is bad (may be NULL).
    const char*(CALLBACK* check)(void);
} WINPROGRAMOPTION;
BOOL WinLayerAddProgramOption(const WINPROGRAMOPTION* option);
// The same with a form of its own:
// PROGRAMOPTION_VALUE_AFTER_EQUALS: an option with a `valueName` whose value
//   comes only after '=' ("--name=VALUE"); given alone it is a flag, which
//   `take` gets as NULL. WinMain's command line holds it as given.
// PROGRAMOPTION_IN_REPLAY: the option as given goes into the replay line of
//   a recording (it shapes what the program does).
#define PROGRAMOPTION_VALUE_AFTER_EQUALS 0x1
#define PROGRAMOPTION_IN_REPLAY 0x2
BOOL WinLayerAddProgramOptionEx(const WINPROGRAMOPTION* option, DWORD form);
// Called from an option's `take`: the run replays the script at `path` ("-"
// reads standard input) on the headless host, instead of a --script, seeded
// by --seed or else by the number after "seed" in the script's first comment
// line; once the script's last line has settled, or the program has ended
// before it, it carries out the script line `finalLine` returns, asked once
// the command line has been read.
typedef const char*(CALLBACK* FINALLINEPROC)(void);
void WinLayerReplayScript(const char* path, FINALLINEPROC finalLine);
