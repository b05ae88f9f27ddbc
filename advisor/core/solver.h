// The value of every state between turns under a rule set: the expected
// points still to come with best play, for each set of filled categories and
// upper subtotal (capped at the bonus threshold). A state whose subtotal
// reaches the threshold counts the bonus as part of its value, so the value
// of a fresh game is its expected final score.
#pragma once

#include <span>
#include <vector>

#include "advisor/core/rules.h"

struct AdvisorTable {
    int categories;
    int subtotals;               // bonusThreshold + 1
    std::vector<double> values;  // [filled set][subtotal]
    std::vector<short> highestSubtotal;  // by filled set: the highest subtotal its upper rows can make, capped

    // The values of one filled set, by subtotal.
    std::span<const double> Values(unsigned filled) const { return {values.data() + Start(filled), Width()}; }
    std::span<double> Values(unsigned filled) { return {values.data() + Start(filled), Width()}; }

private:
    size_t Width() const { return static_cast<size_t>(subtotals); }
    size_t Start(unsigned filled) const { return filled * Width(); }
};

double TableValue(const AdvisorTable& table, unsigned filled, int subtotal);

// Solves the whole table with `threads` threads (0: as many as the machine has).
AdvisorTable SolveTable(const AdvisorRules& rules, int threads);

// The values inside one turn for one state: for every keep, the expected
// points still to come when it is kept and the other dice are rolled, with
// `rollsLeft` (1 or 2) rolls left before that roll is made. For the
// five-dice keeps, the value of standing with those dice.
void TurnKeepValues(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int subtotal, int rollsLeft,
                    double values[KeepCount]);

// The expected points still to come when the roll `roll` (0 to 251) is scored
// in `category` now: its points, the bonus it earns, and the value after it.
double ScoreValue(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int subtotal, int category,
                  int roll);

// The values inside one turn for the subtotals first .. first + lanes - 1 at
// once, with one and with two rolls left: as TurnKeepValues, stored as
// [keep * lanes + lane].
void TurnKeepValuesOfSubtotals(const AdvisorRules& rules, const AdvisorTable& table, unsigned filled, int first,
                               int lanes, double* oneRollLeft, double* twoRollsLeft);
