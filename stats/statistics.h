// The player's statistics: figures of every finished game in the history,
// and, with the advisor's table, what each game lost to best play and what
// was luck, derived once per game (advisor/derived_figures.h). The history
// is read once per gathering; the derived figures fill in as they are
// computed, a few games at a time, so that a window showing them never
// waits for them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "advisor/row_means_cache.h"

enum { StatsRowCount = 15, StatsDailyDays = 30, StatsRecentGames = 100, StatsMovingGames = 10, StatsBinWidth = 20 };

struct StatsGame {
    int score;
    int bonus;
    int rows[StatsRowCount];  // sheet order
    int dailyDay;             // a daily game: its date as days since 1970-01-01; else -1
    uint64_t hash;            // of the record
    std::string record;
    bool derived;
    double lost, luck;
};

struct StatsDaily {
    int day;  // days since 1970-01-01
    int score;
};

struct StatsFigures {
    int games;
    double mean, median, deviation, meanLast10;
    int best, worst;
    double bonusRate, quintroRate;  // shares, 0 to 1
    int derived;                    // games whose lost and luck are known
    double meanLost, meanLuck;      // over those
    double rowMeans[StatsRowCount];
    double bonusMean;
    // Final scores in bins of StatsBinWidth points from `histogramFrom`.
    int histogramFrom;
    std::vector<int> histogram;
    // The last 100 games, oldest first: the score, the mean of the ten
    // games up to it (fewer at the history's start), the points lost (NaN
    // when not derived yet).
    std::vector<int> recentScores;
    std::vector<double> recentMoving, recentLost;
    // Daily results of the 30 days up to `today`, oldest first (one a
    // date: the first line of that date), and the best daily result ever.
    int today;
    std::vector<StatsDaily> daily;
    bool hasBestDaily;
    StatsDaily bestDaily;
};

// What is known of the advisor's side.
enum StatsAdvisorState { StatsTableBeingSolved, StatsDeriving, StatsAllDerived };

struct Statistics {
    BOOL read;  // the history could be read (a missing file is an empty one)
    DWORD damaged;
    BOOL torn;
    std::vector<StatsGame> games;  // oldest first
    int nextToDerive;              // games from the newest back are derived first
    StatsFigures figures;
};

// Reads the history at `path` (NULL: nothing, an empty history) and works
// out every figure; derived figures already kept are taken, nothing is
// derived and nothing waits for the table.
void GatherStatistics(LPCWSTR path, int today, Statistics* stats);
// Works the figures out again from the games (after deriving).
void ComputeFigures(Statistics* stats);

// Derives up to `count` games not derived yet, newest first, when the table
// is here (never waits for it); how many it derived. Keeps what it derives.
int DeriveSomeGames(Statistics* stats, int count);
// Derives every game, waiting for the table.
void DeriveAllGames(Statistics* stats);
StatsAdvisorState AdvisorStateOf(const Statistics* stats);

// The optimal player's means (NULL until they are here, never waiting).
const AdvisorRowMeans* OptimalMeansKept(void);
// The expected final score after each decision of the newest game, from a
// fresh game's value to its final score; empty without the table or games.
std::vector<double> LastGameCurve(const Statistics* stats);

// Today (UTC) as days since 1970-01-01; dates "YYYY-MM-DD" to days and back
// (-1 for a text that is no date).
int TodayDay(void);
int DayOfDate(const char* text, int length);
std::string DateOfDay(int day);
