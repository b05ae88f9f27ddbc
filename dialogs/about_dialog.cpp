#include "dialogs/about_dialog.h"

#include "app/app_state.h"
#include "app/control_map.h"
#include "dialogs/credits.h"
#include "dialogs/hall_of_fame.h"
#include "dialogs/stats_dialog.h"
#include "store/settings_store.h"

static INT_PTR RunDialog(int templateId, HWND owner, DLGPROC procedure) {
    HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (!found) return 0;
    HGLOBAL loaded = LoadResource(AppState.Instance, found);
    if (!loaded) return 0;
    return DialogBoxIndirectParamW(AppState.Instance, (LPCDLGTEMPLATEW)LockResource(loaded), owner, procedure, 0);
}

INT_PTR ShowAboutDialog(void) { return RunDialog(AboutDialog, AppState.MainWindow, AboutDialogProc); }

void ToggleSoundOff(void) {
    AppState.SoundOff = AppState.SoundOff == 0 ? 1 : 0;
    // Stored at once, not only on the way out: a program that is killed
    // (a logout, a browser dropping a background page) never gets there.
    SaveSoundOff(AppState.SoundOff);
}

// The key M on the About box's buttons stands for a tap on the sound
// switch, which has no tab stop. The credits box keeps M as a letter.
static LRESULT CALLBACK AboutButtonKeyProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC original = (WNDPROC)GetWindowLongPtrW(control, GWLP_USERDATA);
    if (message == WM_KEYDOWN && wParam == 'M') {
        SendMessageW(GetParent(control), WM_COMMAND, SoundButton, (LPARAM)GetDlgItem(GetParent(control), SoundButton));
        return 0;
    }
    return CallWindowProcW(original, control, message, wParam, lParam);
}

static void TakeKeyM(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control || GetWindowLongPtrW(control, GWLP_WNDPROC) == (LONG_PTR)AboutButtonKeyProc) return;
    SetWindowLongPtrW(control, GWLP_USERDATA, GetWindowLongPtrW(control, GWLP_WNDPROC));
    SetWindowLongPtrW(control, GWLP_WNDPROC, (LONG_PTR)AboutButtonKeyProc);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) {
        SetDlgItemTextW(dialog, CreditsText, CreditsTextContent);
        TakeKeyM(dialog, IDOK);
        TakeKeyM(dialog, HallOfFameButton);
        TakeKeyM(dialog, SoundButton);
        TakeKeyM(dialog, StatsButton);
        TakeKeyM(dialog, DailyButton);
        TakeKeyM(dialog, AdvisorButton);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == HallOfFameButton) RunDialog(HallOfFameDialog, dialog, HallOfFameDialogProc);
    if (wParam == StatsButton) {
        // Back in the About box afterwards, as from any page it opens.
        ShowStatsDialog(dialog);
        return TRUE;
    }
    if (wParam == SoundButton) {
        ToggleSoundOff();
        InvalidateRect(GetDlgItem(dialog, SoundButton), NULL, TRUE);
        // Its name says the setting, which no window text holds.
        NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, GetDlgItem(dialog, SoundButton), OBJID_CLIENT, CHILDID_SELF);
        return TRUE;
    }
    // The strip's button stands for the key H: the main window's command
    // reaches the strip the way the key's does, with the box still open.
    if (wParam == AdvisorButton) {
        SendMessageW(AppState.MainWindow, WM_COMMAND, MAKEWPARAM(KeyAdvisor, AcceleratorCode), 0);
        // A strip made just now lies on top; the box stays over it, whole,
        // so that the button can be tapped again.
        SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return TRUE;
    }
    if (wParam == DailyButton) {
        // The main window starts the daily game once the box has gone.
        EndDialog(dialog, DailyButton);
        return TRUE;
    }
    if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}
