#include "advisor/share.h"

#include <string>
#include <vector>

#include "advisor/decisions.h"
#include "advisor/luck.h"
#include "advisor/record_decisions.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "app/daily_date.h"
#include "game/game_record.h"
#include "store/settings_store.h"

// A turn within half a point of best play, within three points, or beyond:
// a green, a yellow and a red square (U+1F7E9, U+1F7E8, U+1F7E5), which
// read the same in every chat.
static const WCHAR CloseSymbol[] = {0xD83D, 0xDFE9, 0};
static const WCHAR NearSymbol[] = {0xD83D, 0xDFE8, 0};
static const WCHAR FarSymbol[] = {0xD83D, 0xDFE5, 0};

static HWND g_main;
static HWND g_button;
static ShareText g_line;      // of the daily game that has ended on the screen
static BOOL g_gameOver;       // the screen showed an ended daily game when last looked at

static void Append(ShareText* text, const std::string& ascii) {
    for (char c : ascii) text->push_back((WCHAR)(unsigned char)c);
}

// From 0: the rows filled before the decision.
static int TurnIndexOf(const AdvisorDecision& decision) {
    int filled = 0;
    for (unsigned rows = decision.position.filled; rows; rows &= rows - 1) ++filled;
    return filled;
}

ShareText ShareLineOfRecord(LPCWSTR record, DWORD date, BOOL practice) {
    std::string ascii;
    for (LPCWSTR c = record; *c; ++c) {
        if (*c > 0x7F) return ShareText();
        ascii += (char)*c;
    }
    std::vector<AdvisorDecision> decisions;
    if (!DecisionsOfRecord(ascii.data(), (int)ascii.size(), 1, &decisions) || decisions.empty()) return ShareText();
    std::vector<const AdvisorDecision*> order;
    double turnLoss[15] = {};
    int turns = 0;  // whole turns: a turn left in the middle has no square
    double lost = 0;
    for (const AdvisorDecision& decision : decisions) {
        order.push_back(&decision);
        AdvisorChoice best;
        double chosen, loss;
        ReviewDecision(&decision, &best, &chosen, &loss);
        turnLoss[TurnIndexOf(decision)] += loss;
        lost += loss;
        if (decision.choice.scoreRow) ++turns;
    }
    WCHAR dateText[DailyDateTextSize];
    FormatDailyDate(date, dateText);
    ShareText line;
    Append(&line, "QuintroCE daily ");
    line += dateText;
    if (practice) Append(&line, " (practice)");
    GameLuck luck;
    if (LuckOfDecisions(order, &luck)) {
        LuckUnits units = RoundLuck(luck, 1);
        Append(&line, ": " + std::to_string(luck.final) + " points, lost " + UnitsText(units.lost, 1, false) +
                          " to best play, luck " + UnitsText(units.luck, 1, true) + " ");
    } else {
        unsigned filled = 0;
        int points = ScoreAfterDecision(&decisions.back(), &filled);
        long long tenths = (long long)(lost * 10 + 0.5);
        Append(&line, ": left with " + std::to_string(points) + " points after " + std::to_string(turns) +
                          (turns == 1 ? " turn" : " turns") + ", lost " + UnitsText(tenths, 1, false) +
                          " to best play ");
    }
    for (int turn = 0; turn < turns; ++turn)
        line += turnLoss[turn] <= 0.5 ? CloseSymbol : turnLoss[turn] <= 3 ? NearSymbol : FarSymbol;
    return line;
}

ShareText CurrentShareLine(void) { return g_line; }

BOOL CopyToClipboard(HWND owner, const ShareText& text) {
    if (!OpenClipboard(owner)) return FALSE;
    EmptyClipboard();
    SIZE_T bytes = (text.size() + 1) * sizeof(WCHAR);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    WCHAR* data = memory ? (WCHAR*)GlobalLock(memory) : NULL;
    BOOL done = FALSE;
    if (data) {
        for (size_t i = 0; i < text.size(); ++i) data[i] = text[i];
        data[text.size()] = 0;
        GlobalUnlock(memory);
        // The clipboard owns the memory once it has taken it.
        done = SetClipboardData(CF_UNICODETEXT, memory) != NULL;
    }
    if (!done && memory) GlobalFree(memory);
    CloseClipboard();
    return done;
}

// Over the Play button, which has nothing left to do once the game is over.
static void ShowShareButton(BOOL show) {
    if (show && !g_button) {
        RECT play;
        GetWindowRect(AppState.PlayButtonWindow, &play);
        POINT corner = {play.left, play.top};
        ScreenToClient(g_main, &corner);
        g_button = CreateWindowExW(0, TEXT("BUTTON"), TEXT("Share"), WS_CHILD | BS_PUSHBUTTON, corner.x, corner.y,
                                   play.right - play.left, play.bottom - play.top, g_main, (HMENU)(INT_PTR)ShareButton,
                                   AppState.Instance, NULL);
        if (g_button) {
            SendMessageW(g_button, WM_SETFONT, SendMessageW(AppState.PlayButtonWindow, WM_GETFONT, 0, 0), FALSE);
            SetWindowPos(g_button, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    if (g_button) ShowWindow(g_button, show ? SW_SHOWNA : SW_HIDE);
}

// Once a daily game has ended the line is made (the advisor's table may take
// a moment the first time) and kept in the store for --daily-share.
static void WatchForEnd(void) {
    BOOL over = AppState.DailyDate && AppState.GameStarted && AppState.RollCount == GameOverMark;
    if (over == g_gameOver) return;
    g_gameOver = over;
    g_line.clear();
    if (over) {
        g_line = ShareLineOfRecord(GetGameRecord(), AppState.DailyDate, AppState.DailyPractice);
        if (AppState.KeepProgress && !g_line.empty()) SaveDailyShare(g_line.c_str());
    }
    ShowShareButton(!g_line.empty());
}

static BOOL ShareCommand(WPARAM command) {
    if (command != MAKEWPARAM(KeyShare, AcceleratorCode) && command != (WPARAM)ShareButton) return FALSE;
    if (!g_line.empty()) CopyToClipboard(g_main, g_line);
    return TRUE;
}

void OpenShare(HWND mainWindow) {
    g_main = mainWindow;
    g_button = NULL;  // a button of an earlier main window went with it
    g_gameOver = FALSE;
    g_line.clear();
    ListenToMainWindow(WatchForEnd);
    FilterMainCommands(ShareCommand);
}
