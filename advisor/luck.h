// Luck against skill in one game, derived from its decisions with the
// advisor's table: the expected final score at the start, the points lost
// to best play (the sum of what each decision cost against the best one),
// and the luck, what the dice gave beyond what was expected:
//
//     final = expected - lost + luck
//
// holds by definition; the figures are never stored, only derived.
#pragma once

#include <string>
#include <vector>

#include "advisor/decisions.h"

struct GameLuck {
    double expected;  // of a fresh game
    double lost;      // to best play
    int final;        // the score the sheet shows, the bonus included
    double luck;      // final - expected + lost
};

// The score after `decision`, the bonus included, and the rows then filled.
int ScoreAfterDecision(const AdvisorDecision* decision, unsigned* filled);

// The figures of a whole game, given its decisions in order; false unless
// they run from the opening roll to the last row.
bool LuckOfDecisions(const std::vector<const AdvisorDecision*>& decisions, GameLuck* luck);
// The same for game `game` of those recorded (decisions.h).
bool LuckOfGame(int game, GameLuck* luck);

// The expected final score before the first decision and after each one
// (the value of what was chosen, before the dice fall): from a fresh
// game's value to the final score. Empty unless the game is whole.
std::vector<double> ExpectedScoreCurve(const std::vector<const AdvisorDecision*>& decisions);
std::vector<double> GameExpectedScoreCurve(int game);

// The figures as printed with `decimals` decimals, in units of
// 10^-decimals: expected and lost rounded as printf rounds them, and luck
// the rest, so that the printed figures add up exactly.
struct LuckUnits {
    long long expected, lost, final, luck;
};
LuckUnits RoundLuck(const GameLuck& luck, int decimals);
// Units as a decimal number ("-5.1234"), with a "+" before positive ones
// when `sign`.
std::string UnitsText(long long units, int decimals, bool sign);
