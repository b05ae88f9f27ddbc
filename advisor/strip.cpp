#include "advisor/strip.h"

#include <cstdio>

#include "advisor/advice.h"
#include "advisor/choice_text.h"
#include "advisor/decisions.h"
#include "advisor/luck.h"
#include "advisor/table_ready.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "app/daily_date.h"
#include "store/settings_store.h"

enum { StripHeight = 40, LineHeight = 12, StripMargin = 3, StripTextSize = 64 };
// The strip's own message: the advisor's table has come (table_ready.h).
enum { TableReadyMessage = WM_APP + 1 };

static const WCHAR StripClass[] = TEXT("AdvisorStrip");
static const WCHAR ShownValue[] = TEXT("AdvisorShown");

static HWND g_strip;
static HWND g_main;
static BOOL g_wanted;  // the player's choice, as the store keeps it

// A daily game shows the strip whatever the choice: it names the date there.
static BOOL DailyOnScreen(void) { return AppState.DailyDate && AppState.GameStarted; }

// ASCII words as a line of the strip, cut to fit.
static void WidenWords(const std::string& words, WCHAR* text, int size) {
    int length = 0;
    for (; length < size - 1 && length < static_cast<int>(words.size()); ++length) text[length] = (WCHAR)words[length];
    text[length] = 0;
}

// The choice as the review writes it.
static void DescribeChoice(const AdvisorChoice* choice, WCHAR* text, int size) { WidenWords(ChoiceText(choice), text, size); }

// Points with one decimal, as the layer's wsprintfW has no floating point.
static void FormatPoints(double points, WCHAR* text) {
    // The half is added before the cast cuts off the fraction: 12.36 becomes 124.1, then 124, and
    // prints as "12.4".
    long tenths = (long)(points * 10.0 + (points < 0 ? -0.5 : 0.5));
    wsprintfW(text, TEXT("%ld.%ld"), tenths / 10, (tenths < 0 ? -tenths : tenths) % 10);
}

// The last decision of the game on the screen, if it has made one.
static const AdvisorDecision* LastDecision(void) {
    const AdvisorDecision* last = DecisionAt(DecisionCount() - 1);
    // The newest record can belong to an earlier game, whose cost would be misleading beside the
    // current position.
    return last && last->game == CurrentGame() ? last : NULL;
}

static void DrawStripLines(HDC dc, WCHAR lines[3][StripTextSize]) {
    HGDIOBJ oldFont = SelectObject(dc, AppState.LabelFont ? (HGDIOBJ)AppState.LabelFont : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int line = 0; line < 3; ++line)
        TextOutW(dc, StripMargin, 1 + line * LineHeight, lines[line], (int)wcslen(lines[line]));
    SelectObject(dc, oldFont);
}

static void PaintStrip(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    HBRUSH background = CreateSolidBrush(RGB(255, 255, 225));
    FillRect(dc, &client, background);
    DeleteObject(background);

    WCHAR lines[3][StripTextSize], part[StripTextSize];
    lines[2][0] = 0;
    if (!GameTableReady(window, TableReadyMessage)) {
        // Where the table takes a while to come (a web page's worker),
        // the game plays on meanwhile.
        wsprintfW(lines[0], TEXT("%s"), TEXT("The advisor is getting ready..."));
        wsprintfW(lines[1], TEXT("%s"), TEXT("Play on meanwhile."));
        DrawStripLines(dc, lines);
        EndPaint(window, &paint);
        return;
    }

    AdvisorPosition position;
    AdvisorAdvice advice;
    ReadAdvisorPosition(g_main, &position);
    AdviseOn(&position, &advice);

    if (DailyOnScreen()) {
        // In place of the best move, which would play the daily game for the player.
        FormatDailyLabel(lines[0]);
    } else if (advice.count) {
        DescribeChoice(&advice.choices[0], part, StripTextSize);
        wsprintfW(lines[0], TEXT("Best: %s"), part);
    } else {
        wsprintfW(lines[0], TEXT("%s"), TEXT("Best: start a new game"));
    }
    FormatPoints(advice.expected, part);
    wsprintfW(lines[1], TEXT("Expected final score: %s"), part);
    const AdvisorDecision* last = LastDecision();
    GameLuck luck;
    if (position.fresh && last && LuckOfGame(CurrentGame(), &luck)) {
        // The game just ended: what it was expected to bring, what play
        // lost of it and what the dice gave, adding up to the sheet's score.
        LuckUnits units = RoundLuck(luck, 1);
        std::string words = "Expected " + UnitsText(units.expected, 1, false) + ", lost " +
                            UnitsText(units.lost, 1, false) + ", luck " + UnitsText(units.luck, 1, true);
        WidenWords(words, lines[1], StripTextSize);
    }
    if (last) {
        AdvisorChoice best;
        double chosen, loss;
        ReviewDecision(last, &best, &chosen, &loss);
        if (loss < 0.05) {
            wsprintfW(lines[2], TEXT("%s"), TEXT("Last move: the best"));
        } else {
            FormatPoints(loss, part);
            wsprintfW(lines[2], TEXT("Last move cost %s points"), part);
        }
    }

    DrawStripLines(dc, lines);
    EndPaint(window, &paint);
}

static LRESULT CALLBACK StripProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintStrip(window);
        return 0;
    }
    if (message == TableReadyMessage) {
        InvalidateRect(window, NULL, FALSE);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

static void ShowStrip(BOOL show);

// The strip's window text is its name, or in a daily game the label its
// first line shows, so that the dump tells which game is on the screen.
static void NameStrip(void) {
    WCHAR name[StripTextSize], now[StripTextSize];
    if (DailyOnScreen())
        FormatDailyLabel(name);
    else
        lstrcpyW(name, TEXT("Advisor"));
    GetWindowTextW(g_strip, now, StripTextSize);
    if (lstrcmpW(name, now) != 0) SetWindowTextW(g_strip, name);
}

static void RepaintStrip(void) {
    BOOL shown = g_strip && IsWindowVisible(g_strip);
    if (shown != (g_wanted || DailyOnScreen())) ShowStrip(!shown);
    if (g_strip) NameStrip();
    if (g_strip && IsWindowVisible(g_strip)) InvalidateRect(g_strip, NULL, FALSE);
}

// Below the main window where it fits, else above it, else at the bottom of
// the screen.
static void PlaceStrip(void) {
    RECT main;
    GetWindowRect(g_main, &main);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int y = main.bottom;
    // On a screen 320 high with the main window's bottom at 300, the strip would end at 340. A top
    // of 60 then puts it at 20; a top of 26 leaves no room above, so it goes to 280 and overlaps
    // the window.
    if (y + StripHeight > screenHeight) y = main.top >= StripHeight ? main.top - StripHeight : screenHeight - StripHeight;
    MoveWindow(g_strip, main.left, y, main.right - main.left, StripHeight, FALSE);
}

// Windows destroys an owned popup together with its owner, so a handle that is not null still has
// to pass IsWindow.
static BOOL CreateStrip(void) {
    if (g_strip && IsWindow(g_strip)) return TRUE;
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = StripProc;
    windowClass.hInstance = AppState.Instance;
    windowClass.lpszClassName = StripClass;
    // Registering again after an earlier strip fails because the class already exists, so the
    // result is ignored and the window creation decides.
    RegisterClassW(&windowClass);
    // Disabled, so that a tap on it never activates it.
    g_strip = CreateWindowExW(WS_EX_TOOLWINDOW, StripClass, TEXT("Advisor"), WS_POPUP | WS_BORDER | WS_DISABLED, 0, 0,
                              10, 10, g_main, NULL, AppState.Instance, NULL);
    return g_strip != NULL;
}

// The strip is placed before it is shown, or it would appear at its 10 by 10 starting size.
// SW_SHOWNA leaves the activation where it is, and the repaint comes last because RepaintStrip
// ignores a hidden window.
static void ShowStrip(BOOL show) {
    if (show) {
        if (!CreateStrip()) return;
        PlaceStrip();
        ShowWindow(g_strip, SW_SHOWNA);
        WantLastDecision(TRUE);
        RepaintStrip();
    } else if (g_strip && IsWindow(g_strip)) {
        ShowWindow(g_strip, SW_HIDE);
        WantLastDecision(FALSE);
    }
}

// The key H comes from the main window's accelerator table; the main
// window itself never sees it.
static BOOL StripCommand(WPARAM command) {
    // The whole parameter is compared, with the identifier in the low word and the notification
    // code in the high word, so the same identifier with another code does not match.
    if (command != MAKEWPARAM(KeyAdvisor, AcceleratorCode)) return FALSE;
    ToggleAdvisorStrip();
    return TRUE;
}

void OpenAdvisor(HWND mainWindow) {
    // A strip left from an earlier main window of this process goes with it.
    if (g_strip && IsWindow(g_strip)) DestroyWindow(g_strip);
    g_strip = NULL;
    g_main = mainWindow;
    WantLastDecision(FALSE);
    WatchDecisions(mainWindow);
    ListenToMainWindow(RepaintStrip);
    FilterMainCommands(StripCommand);
    g_wanted = LoadValue(ShownValue) != 0;
    if (g_wanted || DailyOnScreen()) ShowStrip(TRUE);
}

void ToggleAdvisorStrip(void) {
    g_wanted = !g_wanted;
    ShowStrip(g_wanted || DailyOnScreen());
    SaveValue(ShownValue, g_wanted ? 1 : 0);
}
