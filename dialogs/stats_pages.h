// The pages of the statistics dialog, painted into the part of the dialog
// between its title and its status line.
#pragma once

#include <windows.h>

#include <vector>

#include "stats/statistics.h"

enum StatsPage {
    FiguresPage, HistogramPage, RecentPage, UpperRowsPage, LowerRowsPage, LastGamePage, DailyPage, StatsPageCount
};

// What a page shows, besides the figures.
struct StatsView {
    const Statistics* stats;
    const AdvisorRowMeans* optimal;  // NULL until here
    BOOL tableReady;
    const std::vector<double>* curve;  // the last game's, empty until the table is here
};

LPCWSTR StatsPageTitle(int page);
void PaintStatsPage(HDC dc, const RECT* area, int page, const StatsView* view);
