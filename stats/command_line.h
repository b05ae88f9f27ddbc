// What the program prints instead of showing a window: the statistics
// (--stats, with --json for programs) and the review of one game of the
// history (--review-line N: the history's Nth game, 1 the oldest; or "-",
// one line of history.csv read from standard input), from the game's record
// alone, without a replay.
#pragma once

#include <windows.h>

// The exit status: 0, or 1 with the reason said on standard error.
int PrintStatistics(BOOL json);
int PrintHistoryReview(const char* which, BOOL json);
