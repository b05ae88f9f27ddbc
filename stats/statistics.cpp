/*
 * Reads the history into a list of games, computes the figures from that list and fills in what
 * each game lost and how much was luck. GatherStatistics has to run first, since it resets the
 * structure and sets `nextToDerive` to the newest game still without those two figures. The
 * deriving functions move that index back towards the oldest game and then have ComputeFigures
 * start over from the list. Derived figures are looked up and kept by the hash of the game's
 * record, so a game seen before need not be derived again.
 */
#include "stats/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "advisor/derived_figures.h"
#include "advisor/luck.h"
#include "advisor/record_decisions.h"
#include "advisor/row_means_cache.h"
#include "advisor/table_cache.h"
#include "store/history.h"

static const double NotKnown = NAN;

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
static int DaysOfCivil(int year, int month, int day) {
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    year -= month <= 2;
    // Division in C++ rounds towards zero, so negative years are shifted first to round down.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // March is month 0, and (153 * m + 2) / 5 is the number of days before month m: 31 for April,
    // 61 for May.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years or 146097 days. For 1970-01-01 the first two terms make 584388 + 135080
    // = 719468, so the result is 0.
    return era * 146097 + dayOfEra - 719468;
}

int DayOfDate(const char* text, int length) {
    if (length != 10 || text[4] != '-' || text[7] != '-') return -1;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < lengths[p]; ++i) {
            char c = text[starts[p] + i];
            if (c < '0' || c > '9') return -1;
            parts[p] = parts[p] * 10 + (c - '0');
        }
    // February has 29 days here whatever the year. 2023-02-29 passes this table, gets the day
    // number of 2023-03-01 and is then refused because the date written back differs.
    static const int monthDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // No year before 1970 is taken, so a valid day is never negative and -1 can only mean no date.
    if (parts[0] < 1970 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > monthDays[parts[1] - 1])
        return -1;
    const int day = DaysOfCivil(parts[0], parts[1], parts[2]);
    // 29 February of a year that has none.
    return DateOfDay(day) == std::string(text, 10) ? day : -1;
}

std::string DateOfDay(int day) {
    const int z = day + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    // Takes the leap days out before dividing by 365. The era's last day, 146096, becomes 146096 -
    // 100 + 4 - 1 = 145999, which gives year 399 and not 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int mp = (5 * dayOfYear + 2) / 153;
    const int d = dayOfYear - (153 * mp + 2) / 5 + 1;
    // Months 10 and 11 counted from March are January and February, which is why the next line
    // adds a year for them.
    const int m = mp < 10 ? mp + 3 : mp - 9;
    const int y = yearOfEra + era * 400 + (m <= 2);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

int TodayDay(void) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return DaysOfCivil(now.wYear, now.wMonth, now.wDay);
}

// Past the games whose figures are known, newest first.
static void SkipDerived(Statistics* stats) {
    while (stats->nextToDerive >= 0 && stats->games[(size_t)stats->nextToDerive].derived) --stats->nextToDerive;
}

// Called for each game of the history in file order, which makes the last element the newest game.
static void TakeGame(const HistoryGame* line, void* context) {
    Statistics* stats = static_cast<Statistics*>(context);
    StatsGame game;
    game.score = (int)line->Score;
    game.bonus = (int)line->Bonus;
    for (int row = 0; row < StatsRowCount; ++row) game.rows[row] = (int)line->Rows[row];
    game.dailyDay = line->DailyLength ? DayOfDate(line->Daily, line->DailyLength) : -1;
    game.record.assign(line->Record, (size_t)line->RecordLength);
    game.hash = RecordHash(line->Record, line->RecordLength);
    game.derived = false;
    game.lost = game.luck = NotKnown;
    stats->games.push_back(std::move(game));
}

// Takes the figures already derived; true when every game has them.
static bool TakeKeptFigures(Statistics* stats) {
    bool all = true;
    for (StatsGame& game : stats->games) {
        if (game.derived) continue;
        DerivedGame figures;
        if (FindDerived(game.hash, &figures)) {
            game.derived = true;
            game.lost = figures.lost;
            game.luck = figures.luck;
        } else {
            all = false;
        }
    }
    return all;
}

void GatherStatistics(LPCWSTR path, int today, Statistics* stats) {
    stats->games.clear();
    stats->damaged = 0;
    stats->torn = FALSE;
    stats->read = TRUE;
    if (path) {
        HistoryCounts counts;
        // The error code is read right after this call, before another call can replace it.
        stats->read = ReadHistory(path, TakeGame, stats, &counts);
        // No folder of per-user data yet: no game has ended.
        if (!stats->read && GetLastError() == ERROR_PATH_NOT_FOUND) stats->read = TRUE;
        stats->damaged = counts.Damaged;
        stats->torn = counts.Torn;
    }
    // The newest game, or -1 for an empty history, which every deriving loop takes as nothing
    // left.
    stats->nextToDerive = (int)stats->games.size() - 1;
    stats->figures.today = today;
    // Without the table the kept figures wait; DeriveOne looks them up again before it derives
    // anything.
    if (GameTableKept()) TakeKeptFigures(stats);
    SkipDerived(stats);
    ComputeFigures(stats);
}

static double Mean(const std::vector<double>& values) {
    if (values.empty()) return NotKnown;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / (double)values.size();
}

void ComputeFigures(Statistics* stats) {
    StatsFigures& f = stats->figures;
    const std::vector<StatsGame>& games = stats->games;
    const int n = (int)games.size();
    // The date is the one input stored among the figures, so it is saved across the reset. The
    // reset also empties the vectors, which would otherwise grow with each call.
    const int today = f.today;
    f = StatsFigures{};
    f.today = today;
    f.games = n;
    f.mean = f.median = f.deviation = f.meanLast10 = f.bonusRate = f.quintroRate = f.bonusMean = NotKnown;
    f.meanLost = f.meanLuck = NotKnown;
    for (double& mean : f.rowMeans) mean = NotKnown;
    if (n > 0) {
        std::vector<int> scores;
        double sum = 0, bonuses = 0, quintros = 0, bonusPoints = 0;
        double rowSums[StatsRowCount] = {};
        for (const StatsGame& g : games) {
            scores.push_back(g.score);
            sum += g.score;
            bonuses += g.bonus > 0;
            bonusPoints += g.bonus;
            quintros += g.rows[StatsRowCount - 1] > 0;
            for (int row = 0; row < StatsRowCount; ++row) rowSums[row] += g.rows[row];
        }
        f.mean = sum / n;
        double squares = 0;
        for (int s : scores) squares += (s - f.mean) * (s - f.mean);
        // Divides by n, not n - 1: the games are the whole history and not a sample, and a single
        // game gives 0.
        f.deviation = std::sqrt(squares / n);
        double last = 0;
        const int lastCount = std::min(n, (int)StatsMovingGames);
        for (int i = n - lastCount; i < n; ++i) last += games[(size_t)i].score;
        f.meanLast10 = last / lastCount;
        f.bonusRate = bonuses / n;
        f.quintroRate = quintros / n;
        f.bonusMean = bonusPoints / n;
        for (int row = 0; row < StatsRowCount; ++row) f.rowMeans[row] = rowSums[row] / n;
        std::vector<int> sorted = scores;
        std::sort(sorted.begin(), sorted.end());
        f.worst = sorted.front();
        f.best = sorted.back();
        // For four games this is the mean of the second and third; dividing by 2.0 keeps the half
        // point.
        f.median = n % 2 ? sorted[(size_t)n / 2] : (sorted[(size_t)n / 2 - 1] + sorted[(size_t)n / 2]) / 2.0;
        // Whole division rounds down to a bin's start. With a worst score of 147 and a best of
        // 203, the bins start at 140 and 10 - 7 + 1 = 4 of them reach 219; a score of 165 falls in
        // the second.
        f.histogramFrom = f.worst / StatsBinWidth * StatsBinWidth;
        f.histogram.assign((size_t)(f.best / StatsBinWidth - f.worst / StatsBinWidth + 1), 0);
        for (int s : scores) f.histogram[(size_t)((s - f.histogramFrom) / StatsBinWidth)]++;
    }
    std::vector<double> lost, luck;
    for (const StatsGame& g : games)
        if (g.derived) {
            lost.push_back(g.lost);
            luck.push_back(g.luck);
        }
    f.derived = (int)lost.size();
    f.meanLost = Mean(lost);
    f.meanLuck = Mean(luck);
    // The moving mean runs over the whole history, so that the first of the
    // last hundred games has its ten before it.
    const int first = std::max(0, n - (int)StatsRecentGames);
    double window = 0;
    for (int i = 0; i < n; ++i) {
        window += games[(size_t)i].score;
        // At i = 10 game 0 drops out, so the window holds ten games. Before that it holds i + 1,
        // which is the divisor used below.
        if (i >= StatsMovingGames) window -= games[(size_t)(i - StatsMovingGames)].score;
        // Skips only after the window is updated, or the sum would lack the earlier games.
        if (i < first) continue;
        f.recentScores.push_back(games[(size_t)i].score);
        f.recentMoving.push_back(window / std::min(i + 1, (int)StatsMovingGames));
        f.recentLost.push_back(games[(size_t)i].derived ? games[(size_t)i].lost : NotKnown);
    }
    f.hasBestDaily = false;
    for (const StatsGame& g : games) {
        if (g.dailyDay < 0) continue;
        // Only a higher score replaces the best, so of equal results the one earlier in the
        // history stays.
        if (!f.hasBestDaily || g.score > f.bestDaily.score) f.bestDaily = StatsDaily{g.dailyDay, g.score};
        f.hasBestDaily = true;
        // Thirty dates with today included: for today = 20000 these are 19971 to 20000.
        if (g.dailyDay > today - StatsDailyDays && g.dailyDay <= today) {
            bool seen = false;
            for (const StatsDaily& d : f.daily) seen = seen || d.day == g.dailyDay;
            if (!seen) f.daily.push_back(StatsDaily{g.dailyDay, g.score});
        }
    }
    // The history's order need not be the order of the dates.
    std::sort(f.daily.begin(), f.daily.end(), [](const StatsDaily& a, const StatsDaily& b) { return a.day < b.day; });
}

// Kept figures are preferred to deriving anew. If both ways fail, the game stays without figures
// and the callers' loops still move past it.
static void DeriveOne(StatsGame* game) {
    DerivedGame figures;
    if (FindDerived(game->hash, &figures) || DeriveGame(game->record.data(), (int)game->record.size(), &figures)) {
        KeepDerived(game->hash, figures);
        game->derived = true;
        game->lost = figures.lost;
        game->luck = figures.luck;
    }
}

// Games already derived do not use up `count`, so a small count bounds the work of one call.
int DeriveSomeGames(Statistics* stats, int count) {
    if (!GameTableKept()) return 0;
    int derived = 0;
    for (; stats->nextToDerive >= 0 && derived < count; --stats->nextToDerive) {
        StatsGame& game = stats->games[(size_t)stats->nextToDerive];
        if (game.derived) continue;
        DeriveOne(&game);
        ++derived;
    }
    // Moves past derived games at once, so that AdvisorStateOf can tell when nothing is left.
    SkipDerived(stats);
    if (derived) ComputeFigures(stats);
    return derived;
}

void DeriveAllGames(Statistics* stats) {
    // Called for its wait alone; the work below needs the table.
    GameTable();
    TakeKeptFigures(stats);
    for (; stats->nextToDerive >= 0; --stats->nextToDerive) {
        StatsGame& game = stats->games[(size_t)stats->nextToDerive];
        if (!game.derived) DeriveOne(&game);
    }
    // Needed even when the loop had nothing to do, since TakeKeptFigures may have filled in games.
    ComputeFigures(stats);
}

StatsAdvisorState AdvisorStateOf(const Statistics* stats) {
    if (!GameTableKept()) return StatsTableBeingSolved;
    return stats->nextToDerive >= 0 ? StatsDeriving : StatsAllDerived;
}

const AdvisorRowMeans* OptimalMeansKept(void) { return GameRowMeansKept(); }

std::vector<double> LastGameCurve(const Statistics* stats) {
    if (stats->games.empty() || !GameTableKept()) return {};
    const StatsGame& last = stats->games.back();
    std::vector<AdvisorDecision> decisions;
    if (!DecisionsOfRecord(last.record.data(), (int)last.record.size(), 1, &decisions)) return {};
    std::vector<const AdvisorDecision*> pointers;
    for (const AdvisorDecision& d : decisions) pointers.push_back(&d);
    return ExpectedScoreCurve(pointers);
}
