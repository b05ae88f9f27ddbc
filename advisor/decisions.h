// The player's decisions as the main window receives them: every press of
// Play, with the position it was made in, kept for the strip and the review.
// The advisor only watches: every message goes on to the main window as
// before.
#pragma once

#include <windows.h>

#include "advisor/advice.h"

struct AdvisorDecision {
    int game;                  // from 1, counted by New game
    AdvisorPosition position;  // before the decision
    AdvisorChoice choice;      // the row scored, or the dice rolled (none: a roll of no dice)
};

// Starts watching the main window.
void WatchDecisions(HWND mainWindow);

// What is kept: every decision of the session once a review will read
// them, else those of the game on the screen, and only while the strip
// shows it.
void KeepEveryDecision(void);
void WantLastDecision(BOOL wanted);

int DecisionCount(void);
int CurrentGame(void);  // 0 before the first New game
const AdvisorDecision* DecisionAt(int index);

// The best choice in the decision's position and what the decision cost
// against it, in expected points (waits for the table on first use).
void ReviewDecision(const AdvisorDecision* decision, AdvisorChoice* best, double* chosen, double* loss);

// Called after each message the main window has handled, every listener in
// the order they came; one that listens already is not added twice.
typedef void (*DecisionListener)(void);
void ListenToMainWindow(DecisionListener listener);
void StopListeningToMainWindow(DecisionListener listener);

// Sees each command before the main window, in the order the filters came:
// the first that returns TRUE takes it, and the main window never gets it
// (the advisor's own keys).
typedef BOOL (*CommandFilter)(WPARAM command);
void FilterMainCommands(CommandFilter filter);
void StopFilteringMainCommands(CommandFilter filter);
