/*
 * Drains the waiting messages or handles a single one, and turns a control's screen position into
 * client coordinates.
 */
#include "app/app_state.h"
#include "app/pump.h"

void PumpMessages(void) {
    MSG msg;
    while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The exit path ran while pumping: leave the quit request for the
            // message loop of WinMain.
            PostQuitMessage((int)msg.wParam);
            return;
        }
        HandleMessage(&msg);
    }
}

void HandleMessage(MSG* msg) {
    // A key translated here has already gone out as a command, so the dialog manager must not see
    // it too.
    if (TranslateAcceleratorW(AppState.MainWindow, AppState.Accelerators, msg)) return;
    if (!IsDialogMessageW(AppState.MainWindow, msg)) {
        TranslateMessage(msg);
        DispatchMessageW(msg);
    }
}

BOOL GetControlOrigin(int controlId, POINT* origin) {
    RECT rect;
    // For a missing control this fails and leaves *origin untouched.
    if (!GetWindowRect(GetDlgItem(AppState.MainWindow, controlId), &rect)) return 0;
    origin->x = rect.left;
    origin->y = rect.top;
    return ScreenToClient(AppState.MainWindow, origin) ? 1 : 0;
}
