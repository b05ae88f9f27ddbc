// The program's entry point and its message loop.
#include "advisor/share.h"
#include "advisor/strip.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "app/daily_date.h"
#include "game/turn_controller.h"
#include "game/kept_game.h"

#include <winlayer.h>

#include "store/problem_report.h"

// --daily or --daily=DATE: the daily game to start with; 0 for none.
static DWORD StartingDaily;

// FALSE, said on standard error, for a date that is no date.
static BOOL ReadDailyOption(LPCWSTR commandLine) {
    // This matches the whole word only, so --daily=DATE falls to the lookup below. When both forms
    // are given, the explicit date replaces today's.
    if (HasProgramOption(commandLine, TEXT("--daily"))) StartingDaily = TodayDailyDate();
    WCHAR value[32];
    if (!ProgramOptionValue(commandLine, TEXT("--daily"), value, 32)) return TRUE;
    // A value cut to 31 characters is still longer than a date, so cutting cannot make a bad one
    // pass. It also bounds the message: 43 fixed characters and at most 31 more fit in 96.
    if (ParseDailyDate(value, &StartingDaily)) return TRUE;
    WCHAR message[96];
    wsprintfW(message, TEXT("bad value '%s' for --daily: a date YYYY-MM-DD"), value);
    ReportProblem(message);
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand) {
    (void)previous;
    // Printing options end the run before the mutex is taken, so they work while a game is open.
    // Zero or more is an exit status; -1 goes on to the game.
    const int printed = RunPrintingOption(commandLine);
    if (printed >= 0) return printed;
    if (!ReadDailyOption(commandLine)) return 2;
    // A run that tests or scripts drive keeps nothing of the player's game
    // unless it asks to be run as the player's.
    AppState.KeepProgress = !WinLayerIsAutomatedRun() || HasProgramOption(commandLine, TEXT("--with-history"));
    // The handle is kept in AppState for the whole run, since the named mutex must exist for a
    // second start to find it.
    AppState.InstanceMutex = AcquireSingleInstance(TEXT("QuintroCE.06.2004.rv"));
    if (!AppState.InstanceMutex) return 0;
    // Both classes are registered before the window is made, because a dialog is not created when
    // a control's class is unknown.
    if (!RegisterDiceClass()) return 0;
    if (!RegisterGlyphClass()) return 0;
    if (!OpenMainWindow(instance, showCommand)) return 0;
    RunMessageLoop();
    return 0;
}

BOOL OpenMainWindow(HINSTANCE instance, int showCommand) {
    AppState.Instance = instance;
    AppState.Accelerators = LoadAcceleratorsW(AppState.Instance, MAKEINTRESOURCEW(MainAccelerators));

    HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(MainDialog), RT_DIALOG);
    HGLOBAL loaded = LoadResource(AppState.Instance, found);
    LPCDLGTEMPLATEW dialogTemplate = (LPCDLGTEMPLATEW)LockResource(loaded);
    // WM_INITDIALOG is handled inside this call, before its result is assigned to
    // AppState.MainWindow.
    AppState.MainWindow = CreateDialogIndirectParamW(AppState.Instance, dialogTemplate, NULL,
                                                     (DLGPROC)MainDialogProc, 0);
    if (!AppState.MainWindow) return FALSE;

    AppState.PlayButtonWindow = GetDlgItem(AppState.MainWindow, PlayButton);
    if (!GetControlOrigin(FirstDie, &AppState.DieRowOrigin)) return FALSE;

    HANDLE smallIcon = LoadImageW(AppState.Instance, MAKEINTRESOURCEW(AppIcon), IMAGE_ICON, 16, 16, 0);
    if (smallIcon) SendMessageW(AppState.MainWindow, WM_SETICON, ICON_SMALL, (LPARAM)smallIcon);

    // For each button, origin holds client coordinates, which MoveWindow expects for a child,
    // while rect is in screen coordinates and supplies only the size.
    POINT origin;
    RECT rect;
    GetControlOrigin(NewGameButton, &origin);
    GetWindowRect(GetDlgItem(AppState.MainWindow, NewGameButton), &rect);
    MoveWindow(GetDlgItem(AppState.MainWindow, NewGameButton), origin.x, origin.y + 1, rect.right - rect.left,
               rect.bottom - rect.top, FALSE);

    GetControlOrigin(AboutButton, &origin);
    GetWindowRect(GetDlgItem(AppState.MainWindow, AboutButton), &rect);
    MoveWindow(GetDlgItem(AppState.MainWindow, AboutButton), origin.x, origin.y - 1, rect.right - rect.left,
               rect.bottom - rect.top, FALSE);

    // One pixel lower and one shorter keeps the bottom edge in place; the extra width goes to the
    // right.
    GetControlOrigin(PlayButton, &origin);
    GetWindowRect(GetDlgItem(AppState.MainWindow, PlayButton), &rect);
    MoveWindow(GetDlgItem(AppState.MainWindow, PlayButton), origin.x, origin.y + 1, rect.right - rect.left + 1,
               rect.bottom - rect.top - 1, FALSE);

    if (!GetWindowRect(AppState.MainWindow, &rect)) return FALSE;
    MoveWindow(AppState.MainWindow, rect.left, rect.top, 10, 10, FALSE);
    // rect still holds the size from before the 10 by 10 step, so a window of 300 by 400 is asked
    // to become 301 by 399.
    MoveWindow(AppState.MainWindow, rect.left, rect.top, (rect.right - rect.left) + 1, (rect.bottom - rect.top) - 1,
               FALSE);

    // Runs before the window is shown. The result matters below: if a restored game's DailyDate
    // equals the date asked for, that game goes on and StartDailyGame is not called.
    BOOL restored = RestoreGameInProgress();
    ShowWindow(AppState.MainWindow, showCommand);
    UpdateWindow(AppState.MainWindow);
    // The daily game asked for, unless it is the one kept in progress.
    if (StartingDaily && !(restored && AppState.DailyDate == StartingDaily)) StartDailyGame(StartingDaily);
    OpenAdvisor(AppState.MainWindow);
    OpenShare(AppState.MainWindow);
    return TRUE;
}

// Ends when GetMessageW returns 0 for WM_QUIT, including one that PumpMessages met in a nested
// pump and posted again.
void RunMessageLoop(void) {
    MSG msg;
    while (GetMessageW(&msg, NULL, 0, 0)) HandleMessage(&msg);
}
