#include "advisor/decisions.h"

#include <algorithm>
#include <vector>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/sheet_rows.h"

static WNDPROC g_mainProc;
static std::vector<AdvisorDecision> g_decisions;
static int g_games;
static std::vector<DecisionListener> g_listeners;
static std::vector<CommandFilter> g_filters;
// Watching costs a read of every row and die around each action, and a
// session's decisions would pile up: only what a reader needs is kept (the
// strip: the decisions of the game on the screen).
static BOOL g_keepAll;     // a review will read every decision
static BOOL g_lastWanted;  // the strip shows the last one

// The turn state around one message: what the main window showed before
// and after tells what the player decided, whichever input it came by.
struct TurnState {
    BOOL started;
    LONG rolls;
    BOOL pending;
    int pendingRow;
    int picked;  // bit i: die 1000 + i
    AdvisorPosition position;
};

static void ReadTurnState(HWND mainWindow, TurnState* state) {
    state->started = AppState.GameStarted;
    state->rolls = AppState.RollCount;
    state->pending = AppState.ScorePending;
    state->pendingRow = (int)AppState.PendingCategory;
    state->picked = 0;
    for (int die = 0; die < DiceCount; ++die)
        if (SendDlgItemMessageW(mainWindow, FirstDie + die, BM_GETCHECK, 0, 0)) state->picked |= 1 << die;
    ReadAdvisorPosition(mainWindow, &state->position);
}

static BOOL RowFilled(HWND mainWindow, int row) {
    BOOL filled;
    ReadRowScore(GetDlgItem(mainWindow, row), &filled);
    return filled;
}

// The opening roll of a game, before anything is decided in it.
static BOOL GameOpening(const TurnState* state) {
    return state->started && state->rolls == 1 && !state->pending && state->position.filled == 0;
}

static BOOL CurrentGameHasDecisions(void) {
    return !g_decisions.empty() && g_decisions.back().game == g_games;
}

static void NoteChange(HWND mainWindow, const TurnState* before, const TurnState* after) {
    if (GameOpening(after) && !GameOpening(before) && (g_games == 0 || CurrentGameHasDecisions())) g_games++;
    if (!before->started || before->rolls == GameOverMark || !before->position.facesKnown) return;
    AdvisorDecision decision = {};
    decision.game = g_games;
    decision.position = before->position;
    if (before->pending && !after->pending && (after->rolls == 1 || after->rolls == GameOverMark) &&
        RowFilled(mainWindow, before->pendingRow)) {
        decision.choice.scoreRow = before->pendingRow;  // the tentative score became final
    } else if (!before->pending && after->rolls == before->rolls + 1) {
        decision.choice.rollDice = before->picked;
    } else {
        return;
    }
    // The strip sums the game's losses at its end: it keeps the game's own.
    if (!g_keepAll && !CurrentGameHasDecisions()) g_decisions.clear();
    g_decisions.push_back(decision);
}

static LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        for (CommandFilter filter : g_filters)
            if (filter(wParam)) return 0;
    // Every action of the player reaches the main window as a command or
    // as a tap on its surface.
    const BOOL action = (g_keepAll || g_lastWanted) && (message == WM_COMMAND || message == WM_LBUTTONUP);
    TurnState before, after;
    if (action) ReadTurnState(window, &before);
    LRESULT result = CallWindowProcW(g_mainProc, window, message, wParam, lParam);
    if (action && IsWindow(window)) {
        ReadTurnState(window, &after);
        NoteChange(window, &before, &after);
    }
    // A copy: a listener may subscribe another while it is told.
    const std::vector<DecisionListener> listeners = g_listeners;
    for (DecisionListener listener : listeners) listener();
    return result;
}

void WatchDecisions(HWND mainWindow) {
    g_mainProc = (WNDPROC)SetWindowLongPtrW(mainWindow, GWLP_WNDPROC, (LONG_PTR)WatchProc);
    // A game already on the screen (kept from the last run, or the daily
    // game of the command line) began unseen: it is the first.
    if (g_games == 0 && AppState.GameStarted && AppState.RollCount != GameOverMark) g_games = 1;
}

void KeepEveryDecision(void) { g_keepAll = TRUE; }

void WantLastDecision(BOOL wanted) {
    g_lastWanted = wanted;
    // A decision seen before the watching stopped would read as the last one.
    if (!wanted && !g_keepAll) g_decisions.clear();
}

template <typename Subscriber>
static void Subscribe(std::vector<Subscriber>& list, Subscriber subscriber) {
    if (subscriber && std::find(list.begin(), list.end(), subscriber) == list.end()) list.push_back(subscriber);
}

template <typename Subscriber>
static void Unsubscribe(std::vector<Subscriber>& list, Subscriber subscriber) {
    list.erase(std::remove(list.begin(), list.end(), subscriber), list.end());
}

void ListenToMainWindow(DecisionListener listener) { Subscribe(g_listeners, listener); }
void StopListeningToMainWindow(DecisionListener listener) { Unsubscribe(g_listeners, listener); }

void FilterMainCommands(CommandFilter filter) { Subscribe(g_filters, filter); }
void StopFilteringMainCommands(CommandFilter filter) { Unsubscribe(g_filters, filter); }

int DecisionCount(void) { return (int)g_decisions.size(); }

int CurrentGame(void) { return g_games; }

const AdvisorDecision* DecisionAt(int index) {
    return index >= 0 && index < DecisionCount() ? &g_decisions[(size_t)index] : NULL;
}

void ReviewDecision(const AdvisorDecision* decision, AdvisorChoice* best, double* chosen, double* loss) {
    // Every recorded position shows five faces and is in a game.
    AdvisorAdvice advice;
    AdviseOn(&decision->position, &advice);
    *chosen = ChoiceValue(&decision->position, &decision->choice);
    *best = advice.count ? advice.choices[0] : decision->choice;
    double bestValue = advice.count ? advice.choices[0].expected : *chosen;
    // A roll of no dice is no choice of its own: it can be worth at most the best.
    *loss = bestValue > *chosen ? bestValue - *chosen : 0.0;
}
