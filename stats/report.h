// The statistics as text (quintroce --stats) and as JSON (--stats --json
// and the script command `stats`): the figures, then the per-row table of
// the player's mean against the optimal player's. Numbers not known (no
// games, nothing derived, no table) read "-" in the text and null in JSON.
#pragma once

#include <string>

#include "stats/statistics.h"

// `optimal` may be NULL (the optimal player's means are not here).
std::string StatsText(const Statistics* stats, const AdvisorRowMeans* optimal);
std::string StatsJson(const Statistics* stats, const AdvisorRowMeans* optimal, const std::vector<double>& curve);

// The row names of the table, in sheet order.
std::string StatsRowName(int row);
