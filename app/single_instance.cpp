#include "app/shell.h"

HANDLE AcquireSingleInstance(LPCWSTR mutexName) {
    HANDLE mutex = CreateMutexW(NULL, FALSE, mutexName);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        HWND running = FindWindowW(NULL, TEXT("QuintroCE!"));
        if (running) SetForegroundWindow(running);
        // The handle stays open until the process ends right afterwards.
        ReleaseMutex(mutex);
        return NULL;
    }
    return mutex;
}
