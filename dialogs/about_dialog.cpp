#include "dialogs/about_dialog.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "dialogs/credits.h"
#include "dialogs/hall_of_fame.h"
#include "store/settings_store.h"

static INT_PTR RunDialog(int templateId, HWND owner, DLGPROC procedure) {
    HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(AppState.Instance, found);
    if (!loaded) return 0;
    return DialogBoxIndirectParamW(AppState.Instance, (LPCDLGTEMPLATEW)LockResource(loaded), owner, procedure, 0);
}

void ShowAboutDialog(void) { RunDialog(AboutDialog, AppState.MainWindow, AboutDialogProc); }

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) {
        SetDlgItemTextW(dialog, CreditsText, CreditsTextContent);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == HallOfFameButton) RunDialog(HallOfFameDialog, dialog, HallOfFameDialogProc);
    if (wParam == SoundButton) {
        AppState.SoundOff = AppState.SoundOff == 0 ? 1 : 0;
        // Stored at once, not only on the way out: a program that is killed
        // (a logout, a browser dropping a background page) never gets there.
        SaveSoundOff(AppState.SoundOff);
        InvalidateRect(GetDlgItem(dialog, SoundButton), NULL, TRUE);
        return TRUE;
    }
    if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
