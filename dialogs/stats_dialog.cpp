/*
 * Runs the modal statistics dialog on state kept in file-level variables. Opening it gathers the
 * history's figures and shows the first page; if anything is still missing, a timer starts, and
 * each tick derives a few more games, refreshes the status line and invalidates the page when its
 * content changed. Painting happens only on WM_PAINT, from whatever the state holds by then. Ticks
 * are ordinary messages to the dialog, so paging and closing work between them.
 */
#include "dialogs/stats_dialog.h"

#include <string>

#include "advisor/background.h"
#include "advisor/derived_figures.h"
#include "advisor/row_means_cache.h"
#include "advisor/table_cache.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "dialogs/stats_pages.h"
#include "store/history.h"

enum { DeriveTimer = 1 };

// The page's place in dialog units: between the title and the status line.
static const RECT PageUnits = {2, 11, 130, 126};

// One dialog is open at a time: its figures and where it is.
static Statistics g_stats;
static int g_page;
static std::vector<double> g_curve;
static BOOL g_curveKnown;
static BOOL g_waiting;  // the timer runs

static void PageRect(HWND dialog, RECT* rect) {
    *rect = PageUnits;
    MapDialogRect(dialog, rect);
}

static void SetStatus(HWND dialog) {
    WCHAR text[96];
    const StatsAdvisorState state = AdvisorStateOf(&g_stats);
    if (state == StatsTableBeingSolved)
        wsprintfW(text, TEXT("%s"), TEXT("The advisor is solving its table..."));
    else if (state == StatsDeriving)
        wsprintfW(text, TEXT("Lost and luck: %d of %d games so far"), g_stats.figures.derived, (int)g_stats.games.size());
    else if (!GameRowMeansKept())
        wsprintfW(text, TEXT("%s"), TEXT("The advisor is working out best play..."));
    else
        text[0] = 0;
    // This runs on every tick, so the text is set only when it differs, which spares the control
    // needless repaints.
    WCHAR shown[96];
    GetDlgItemTextW(dialog, StatsStatus, shown, 96);
    if (lstrcmpW(shown, text) != 0) SetDlgItemTextW(dialog, StatsStatus, text);
}

static void ShowPage(HWND dialog, int page) {
    // Wraps at both ends: with seven pages, -1 becomes 6 and 7 becomes 0. Adding the count first
    // keeps the remainder from going negative.
    g_page = (page + StatsPageCount) % StatsPageCount;
    SetDlgItemTextW(dialog, StatsTitle, StatsPageTitle(g_page));
    RECT area;
    PageRect(dialog, &area);
    InvalidateRect(dialog, &area, TRUE);
}

static BOOL AllReady(void) { return AdvisorStateOf(&g_stats) == StatsAllDerived && GameRowMeansKept() != NULL; }

// A tick of the timer: what became ready since the last one, and a few
// games derived; the page repaints when what it shows changed.
static void Tick(HWND dialog) {
    BOOL changed = FALSE;
    // Asked again on each tick until the table is there. The fallback below runs on the dialog's
    // own thread, which handles no messages until it returns.
    if (!GameTableKept() && !PrepareAdvisorAside()) {
        // No thread to solve it on: the wait comes once, here.
        GameTable();
        GameRowMeans();
    }
    if (GameTableKept()) {
        // The curve needs the table, so it is taken once, on the first tick that finds the table
        // kept.
        if (!g_curveKnown) {
            g_curve = LastGameCurve(&g_stats);
            g_curveKnown = TRUE;
            changed = TRUE;
        }
        if (DeriveSomeGames(&g_stats, StatsGamesPerTick) > 0) changed = TRUE;
    }
    // Outlives the dialog. A reopened one may find the means already noted here, which is fine
    // because opening it invalidates the page anyway.
    static const AdvisorRowMeans* shownMeans;
    if (GameRowMeansKept() != shownMeans) {
        shownMeans = GameRowMeansKept();
        changed = TRUE;
    }
    SetStatus(dialog);
    if (changed) {
        RECT area;
        PageRect(dialog, &area);
        InvalidateRect(dialog, &area, TRUE);
    }
    if (AllReady()) {
        KillTimer(dialog, DeriveTimer);
        g_waiting = FALSE;
        SaveDerived();
    }
}

static void Open(HWND dialog) {
    WCHAR path[MAX_PATH];
    // A run that tests or scripts drive reads no history unless it keeps one.
    const BOOL kept = AppState.KeepProgress && GetHistoryPath(path, FALSE);
    GatherStatistics(kept ? path : NULL, TodayDay(), &g_stats);
    // With the table already kept, the curve is ready for the first paint; otherwise it stays
    // empty and a tick fills it in.
    g_curveKnown = GameTableKept();
    g_curve = g_curveKnown ? LastGameCurve(&g_stats) : std::vector<double>();
    g_waiting = FALSE;
    if (!AllReady()) {
        PrepareAdvisorAside();
        // SetTimer returns 0 on failure, and g_waiting then stays FALSE so that closing doesn't
        // kill a timer that never started.
        g_waiting = SetTimer(dialog, DeriveTimer, StatsTickMs, NULL) != 0;
    }
    SetStatus(dialog);
    ShowPage(dialog, FiguresPage);
}

static void Paint(HWND dialog) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT area;
    PageRect(dialog, &area);
    StatsView view = {&g_stats, GameRowMeansKept(), GameTableKept(), &g_curve};
    PaintStatsPage(dc, &area, g_page, &view);
    EndPaint(dialog, &paint);
}

INT_PTR CALLBACK StatsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    if (message == WM_INITDIALOG) {
        Open(dialog);
        return TRUE;
    }
    if (message == WM_PAINT) {
        Paint(dialog);
        return TRUE;
    }
    if (message == WM_TIMER) {
        if (wParam == DeriveTimer) Tick(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (wParam == StatsPrevious || wParam == StatsNext) {
        ShowPage(dialog, g_page + (wParam == StatsNext ? 1 : -1));
        return TRUE;
    }
    if (wParam == IDOK || wParam == IDCANCEL) {
        // The dialog can be left before everything is derived, so the timer is stopped and
        // SaveDerived called here as well as at the end of the last tick.
        if (g_waiting) KillTimer(dialog, DeriveTimer);
        g_waiting = FALSE;
        SaveDerived();
        EndDialog(dialog, 1);
        return TRUE;
    }
    return FALSE;
}

void ShowStatsDialog(HWND owner) {
    HRSRC found = FindResourceW(AppState.Instance, MAKEINTRESOURCEW(StatsDialog), RT_DIALOG);
    if (!found) return;
    HGLOBAL loaded = LoadResource(AppState.Instance, found);
    if (!loaded) return;
    // Returns only after EndDialog, so the file-level state serves one dialog at a time. A missing
    // template returns earlier, showing nothing.
    DialogBoxIndirectParamW(AppState.Instance, (LPCDLGTEMPLATEW)LockResource(loaded), owner, StatsDialogProc, 0);
}
