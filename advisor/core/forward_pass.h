// What the optimal player scores in each category on average: the chance of
// every state between turns, carried forward from a fresh game under the
// choices the advice ranks first, exactly (no sampling). The means of the
// categories plus the expected bonus add up to the value of a fresh game.
#pragma once

#include "advisor/core/solver.h"

struct AdvisorRowMeans {
    int categories;
    double rows[MaxCategories];  // mean points in each category, in category order
    double bonus;                // the expected upper bonus
};

// The means under `rules` with its solved `table`, on `threads` threads (0:
// as many as the process may use).
AdvisorRowMeans OptimalRowMeans(const AdvisorRules& rules, const AdvisorTable& table, int threads);
