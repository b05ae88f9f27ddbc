#include "advisor/decisions.h"

#include <vector>

#include "app/app_state.h"
#include "app/control_map.h"

static WNDPROC g_mainProc;
static std::vector<AdvisorDecision> g_decisions;
static int g_games;
static DecisionListener g_listener;
static CommandFilter g_filter;

// What Play is about to do, exactly as the turn controller decides it.
static void NoteDecision(HWND mainWindow) {
    if (AppState.GameStarted == 0 || AppState.RollCount == GameOverMark) return;
    AdvisorDecision decision = {};
    decision.game = g_games;
    ReadAdvisorPosition(mainWindow, &decision.position);
    if (!decision.position.facesKnown) return;
    if (AppState.ScorePending == 1) {
        decision.choice.scoreRow = (int)AppState.PendingCategory;
    } else {
        if (AppState.RollCount >= RollsPerTurn) return;
        for (int die = 0; die < DiceCount; ++die)
            if (SendDlgItemMessageW(mainWindow, FirstDie + die, BM_GETCHECK, 0, 0)) decision.choice.rollDice |= 1 << die;
    }
    g_decisions.push_back(decision);
}

static LRESULT CALLBACK WatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && g_filter && g_filter(wParam)) return 0;
    if (message == WM_COMMAND && wParam == NewGameButton) g_games++;
    if (message == WM_COMMAND && wParam == PlayButton) NoteDecision(window);
    LRESULT result = CallWindowProcW(g_mainProc, window, message, wParam, lParam);
    if (g_listener) g_listener();
    return result;
}

void WatchDecisions(HWND mainWindow) {
    g_mainProc = (WNDPROC)SetWindowLongPtrW(mainWindow, GWLP_WNDPROC, (LONG_PTR)WatchProc);
}

void ListenToMainWindow(DecisionListener listener) { g_listener = listener; }

void FilterMainCommands(CommandFilter filter) { g_filter = filter; }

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
