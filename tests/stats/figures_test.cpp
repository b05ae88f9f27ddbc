// The figures of a history, worked out from its games: a table of small
// planted histories with every figure known by hand, and the dates of the
// daily column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "stats/statistics.h"

namespace stats_test {
namespace {

const int kToday = 20000;  // 2024-10-04

// A game of `score` points: all of them in Chance but for the bonus and a
// Quintro, which the sheet's totals would make the same way.
StatsGame game(int score, bool bonus = false, bool quintro = false, int daily = -1) {
    StatsGame g{};
    g.score = score;
    g.bonus = bonus ? 50 : 0;
    // What the flags do not claim goes here: game(200, true, true) leaves 100, and game(100, true,
    // true) leaves 0, so a score under 100 with both flags would make this row negative.
    g.rows[13] = score - g.bonus - (quintro ? 50 : 0);
    g.rows[14] = quintro ? 50 : 0;
    g.dailyDay = daily;
    // NaN stands for a figure not derived yet; a 0 would count as a real game without loss or
    // luck.
    g.lost = g.luck = NAN;
    return g;
}

// The day has to be in place before ComputeFigures runs, since the daily window is counted back
// from it; a fixed day keeps the results independent of the clock.
Statistics of(std::vector<StatsGame> games) {
    Statistics stats{};
    stats.games = std::move(games);
    stats.nextToDerive = -1;
    stats.figures.today = kToday;
    ComputeFigures(&stats);
    return stats;
}

struct Case {
    const char* name;
    std::vector<StatsGame> games;
    double mean, median, deviation, last10, bonus, quintro;
    int best, worst;
};

using ::testing::TestWithParam;
class Figures : public TestWithParam<Case> {};

// NaN is unequal to everything, itself included, so EXPECT_NEAR could never pass for a figure that
// an empty history leaves unknown.
void expect_near_or_unknown(double got, double want, const char* what) {
    if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << what << " " << got;
    else
        EXPECT_NEAR(got, want, 1e-9) << what;
}

TEST_P(Figures, AreThoseOfTheGames) {
    const Case& c = GetParam();
    const StatsFigures f = of(c.games).figures;
    EXPECT_EQ(f.games, (int)c.games.size());
    expect_near_or_unknown(f.mean, c.mean, "mean");
    expect_near_or_unknown(f.median, c.median, "median");
    expect_near_or_unknown(f.deviation, c.deviation, "deviation");
    expect_near_or_unknown(f.meanLast10, c.last10, "mean of the last 10");
    expect_near_or_unknown(f.bonusRate, c.bonus, "bonus rate");
    expect_near_or_unknown(f.quintroRate, c.quintro, "quintro rate");
    // An empty history has no best or worst, so the zeros in its case only fill the fields and are
    // not compared.
    if (!c.games.empty()) {
        EXPECT_EQ(f.best, c.best);
        EXPECT_EQ(f.worst, c.worst);
    }
}

std::vector<StatsGame> twelve() {
    // 100, 110, ..., 210: the last ten are 120 to 210.
    std::vector<StatsGame> games;
    for (int i = 0; i < 12; ++i) games.push_back(game(100 + 10 * i, i % 4 == 0, i % 3 == 0));
    return games;
}

// The deviation divides by the number of games, not by one less, which is why a single game gives
// 0. For "even" the distances from 175 are -25, 75, 25 and -75, their squares add up to 12500, and
// a quarter of that is 3125. The median of an even count is the mean of the middle two, here 150
// and 200.
const Case kCases[] = {
    {"empty", {}, NAN, NAN, NAN, NAN, NAN, NAN, 0, 0},
    {"one", {game(200, true, true)}, 200, 200, 0, 200, 1, 1, 200, 200},
    {"even", {game(150), game(250, true), game(200), game(100)}, 175, 175, std::sqrt(3125.0), 175, 0.25, 0, 250, 100},
    {"odd", {game(300), game(120), game(180)}, 200, 180, std::sqrt(5600.0), 200, 0, 0, 300, 120},
    {"twelve", twelve(), 155, 155, std::sqrt(1191.6666666666667), 165, 3.0 / 12, 4.0 / 12, 210, 100},
};

INSTANTIATE_TEST_SUITE_P(Histories, Figures, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A bin includes its lower edge and not its upper one: 119 falls in 100 to 119, 120 and 139 share
// the next, 140 opens a third. The empty bins before 201 stay in the list, so an index still gives
// a score range.
TEST(Figures, TheHistogramCountsEveryScoreInBinsOfTwenty) {
    const StatsFigures f = of({game(119), game(120), game(139), game(140), game(201)}).figures;
    EXPECT_EQ(f.histogramFrom, 100);
    EXPECT_EQ(f.histogram, (std::vector<int>{1, 2, 1, 0, 0, 1}));
}

TEST(Figures, TheLastHundredGamesWithTheMovingMeanOverTheWholeHistory) {
    std::vector<StatsGame> games;
    // Each score equals its game's index, so the expected means can be read off the positions. The
    // hundred shown start at game 5, whose moving mean is (0 + ... + 5) / 6 = 2.5; a mean begun at
    // the window's edge would give 5.
    for (int i = 0; i < 105; ++i) games.push_back(game(i));
    // With one game derived out of 105, a mean loss of 12.5 shows that the others are left out of
    // the divisor.
    games[104].derived = true;
    games[104].lost = 12.5;
    const StatsFigures f = of(games).figures;
    ASSERT_EQ(f.recentScores.size(), 100u);
    EXPECT_EQ(f.recentScores.front(), 5);
    EXPECT_NEAR(f.recentMoving.front(), 2.5, 1e-9) << "games 0 to 5: fewer than ten there";
    EXPECT_NEAR(f.recentMoving.back(), (95 + 104) / 2.0, 1e-9) << "games 95 to 104";
    EXPECT_TRUE(std::isnan(f.recentLost.front()));
    EXPECT_EQ(f.recentLost.back(), 12.5);
    EXPECT_EQ(f.derived, 1);
    EXPECT_EQ(f.meanLost, 12.5);
}

TEST(Figures, DailyResultsOfTheLastThirtyDaysAndTheBestEver) {
    const StatsFigures f = of({
                                  game(310, false, false, kToday - 200),  // the best, long ago
                                  game(150, false, false, kToday - 30),   // just outside
                                  game(180, false, false, kToday - 29),   // the first day inside
                                  game(240, false, false, kToday),
                                  game(260, false, false, kToday),  // the same date again: the first counts
                                  game(290),                        // no daily game
                              })
                               .figures;
    // Thirty days counting today reach back to kToday - 29, and the entries run from oldest to
    // newest. The later 260 is dropped although it is higher, while the best ever ignores the
    // window.
    ASSERT_EQ(f.daily.size(), 2u);
    EXPECT_EQ(f.daily[0].day, kToday - 29);
    EXPECT_EQ(f.daily[0].score, 180);
    EXPECT_EQ(f.daily[1].score, 240);
    ASSERT_TRUE(f.hasBestDaily);
    EXPECT_EQ(f.bestDaily.score, 310);
    EXPECT_EQ(f.bestDaily.day, kToday - 200);
}

TEST(Dates, ReadAndWrittenAsTheDailyColumnHoldsThem) {
    const struct {
        const char* text;
        int day;
    } cases[] = {
        {"1970-01-01", 0},  {"2024-10-04", 20000}, {"2024-02-29", 19782}, {"2023-02-29", -1},
        {"2026-13-01", -1}, {"2026-1-01", -1},     {"2026-01-0x", -1},    {"1969-12-31", -1},
    };
    // A result of -1 means the text is no valid date, so only days from 0 up are turned back into
    // text. Leap years count: 2024-02-29 is a day, 2023-02-29 is not.
    for (const auto& c : cases) {
        EXPECT_EQ(DayOfDate(c.text, (int)std::string(c.text).size()), c.day) << c.text;
        if (c.day >= 0) {
            EXPECT_EQ(DateOfDay(c.day), c.text);
        }
    }
}

}  // namespace
}  // namespace stats_test
