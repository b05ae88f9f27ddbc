/*
 * Writes the recorded decisions out as text, one line each, with a summary after each game's last
 * decision. ReviewText walks the decisions in the order they were made, has ReviewDecision value
 * each one and adds up the losses until the game number changes. The summary of the current game
 * also reads the main window, so the text depends on what is on the screen when it is made.
 */
#include "advisor/review.h"

#include <cstdio>

#include "advisor/decisions.h"
#include "advisor/table_cache.h"
#include "app/app_state.h"
#include "app/control_map.h"

static std::string Describe(const AdvisorChoice* choice) {
    if (choice->scoreRow) return "score " + std::to_string(choice->scoreRow);
    std::string out = "roll [";
    for (int die = 0, listed = 0; die < DiceCount; ++die)
        if (choice->rollDice & (1 << die)) out += (listed++ ? " " : "") + std::to_string(FirstDie + die);
    return out + "]";
}

// The arguments are doubles, so whole numbers need %.0f rather than %d. Those the format does not
// use are ignored, and text beyond 159 characters is cut.
static std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Closes the account of one game: its losses, and its score against the
// expected score of a fresh game.
static std::string GameSummary(int game, double loss, const AdvisorDecision* last, bool current) {
    std::string out = "game " + std::to_string(game) + Format(": total expected loss %.4f\n", loss);
    const double fresh = TableValue(GameTable(), 0, 0);
    AdvisorPosition now;
    // The window shows only the current game, so `now` is filled, and may be used, only when
    // `current` is set.
    if (current) ReadAdvisorPosition(AppState.MainWindow, &now);
    if (current && AppState.RollCount == GameOverMark) {
        out += "game " + std::to_string(game) + Format(": final score %.0f against %.4f expected\n", now.points, fresh);
    } else if (current) {
        out += "game " + std::to_string(game) +
               Format(": not finished, %.0f points in the rows, %.4f expected at the start\n", now.points, fresh);
    } else {
        // A game left for a new one: its last known points.
        out += "game " + std::to_string(game) +
               Format(": left unfinished with %.0f points in the rows, %.4f expected at the start\n",
                      last->position.points, fresh);
    }
    return out;
}

std::string ReviewText(void) {
    std::string out;
    int game = 0;
    double loss = 0;
    const AdvisorDecision* last = NULL;
    for (int i = 0; i < DecisionCount(); ++i) {
        const AdvisorDecision* decision = DecisionAt(i);
        // Relies on the decisions of a game standing next to each other. `last` is still NULL at
        // the first decision, so no summary is written before it.
        if (decision->game != game) {
            if (last) out += GameSummary(game, loss, last, false);
            game = decision->game;
            loss = 0;
        }
        AdvisorChoice best;
        double chosen, cost;
        ReviewDecision(decision, &best, &chosen, &cost);
        loss += cost;
        last = decision;
        const AdvisorPosition& p = decision->position;
        // Each finished turn fills one row, so three filled rows mean turn 4.
        out += "game " + std::to_string(game) + " turn " + std::to_string(__builtin_popcount(p.filled) + 1) +
               " roll " + std::to_string(RollsPerTurn - p.rollsLeft) + " dice ";
        for (int die = 0; die < DiceCount; ++die) out += std::to_string(p.faces[die]);
        // The chosen value plus its cost is the value of the best choice: 180.25 with a loss of
        // 2.25 prints 182.5000 as best.
        out += ": " + Describe(&decision->choice) + Format(" (%.4f), best ", chosen) + Describe(&best) +
               Format(" (%.4f), loss %.4f\n", chosen + cost, cost);
    }
    if (last) out += GameSummary(game, loss, last, game == CurrentGame());
    else out += "no decisions\n";
    return out;
}
