/*
 * Shows the best score from AppState and, when asked, clears it in the dialog, the settings store
 * and AppState, so that all three agree.
 */
#include "dialogs/hall_of_fame.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "store/settings_store.h"

INT_PTR CALLBACK HallOfFameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) {
        SetDlgItemInt(dialog, HighScoreText, (UINT)AppState.HighScore, FALSE);
        return TRUE;
    }
    if (message == WM_COMMAND) {
        if (wParam == ClearButton) {
            // The text goes first: if it cannot be set, the saved score stays as it was.
            if (!SetDlgItemInt(dialog, HighScoreText, 0, FALSE)) return FALSE;
            SaveHighScore(0);
            AppState.HighScore = 0;
            return TRUE;
        }
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, 1);
            return TRUE;
        }
    }
    return FALSE;
}
