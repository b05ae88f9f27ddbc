// The one global record of the program. Every field starts at zero; the
// game's other data lives in the controls of the main window.
#pragma once

#include <windows.h>

struct AppStateRecord {
    HINSTANCE Instance;
    HWND MainWindow;
    HWND PlayButtonWindow;
    HANDLE InstanceMutex;
    BOOL GameStarted;
    LONG RollCount;
    BOOL PlayEnabled;
    BOOL ScorePending;
    UINT PendingCategory;
    LONG BannerTaps;
    LONG HighScore;
    DWORD SoundOff;
    DWORD ReduceMotion;  // nonzero: rolls and celebrations without motion
    BOOL Rolling;
    POINT DieRowOrigin;
    HICON FaceIcons[6];
    HFONT LabelFont;
    HFONT NumberFont;
    WNDPROC DiceBaseProc;
    LONG DieStateOffset;
    WNDPROC ButtonBaseProc;
    HACCEL Accelerators;  // the main window's keys
    DWORD DailyDate;      // the daily game's date as YYYYMMDD; 0 in any other game
    BOOL DailyPractice;   // the daily game is not the date's result
    BOOL KeepProgress;    // the game in progress and the history are kept (a player's run)
};

extern AppStateRecord AppState;
