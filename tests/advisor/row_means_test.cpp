// The optimal player's mean in each row: on this game and its relatives the
// means and the bonus add up to the value of a fresh game, and on a small
// game they match a plain enumeration of every ordered roll under best play.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <vector>

#include "advisor/core/forward_pass.h"
#include "advisor/other_rules.h"
#include "advisor/row_means_cache.h"
#include "advisor/rules.h"
#include "support/shared_table.h"
#include "advisor/table_cache.h"
#include "support/program.h"

namespace {

double sum_of(const AdvisorRowMeans& means) {
    return std::accumulate(means.rows, means.rows + means.categories, means.bonus);
}

TEST(RowMeans, ThisGameAddsUpToAFreshGame) {
    AdvisorTable table = SolveTable(GameRules(), 0);
    AdvisorRowMeans means = OptimalRowMeans(GameRules(), table, 0);
    EXPECT_EQ(means.categories, 15);
    EXPECT_NEAR(sum_of(means), 284.580448, 1e-6);
    EXPECT_NEAR(sum_of(means), TableValue(table, 0, 0), 1e-9);
    for (int row = 0; row < 15; ++row) EXPECT_GT(means.rows[row], 0) << row;
    // The upper rows: at least what scoring only their face would give in a
    // third of the dice, at most all five dice.
    for (int face = 1; face <= 6; ++face) {
        EXPECT_GT(means.rows[face - 1], face * 5.0 / 6.0) << face;
        EXPECT_LT(means.rows[face - 1], face * 5.0) << face;
    }
    EXPECT_GT(means.bonus, 0);
    EXPECT_LT(means.bonus, 50);
}

// Relatives of other bonuses and rows; and the same means on any number of
// threads, to the last bit.
TEST(RowMeans, RelativesAddUpAndThreadsChangeNothing) {
    AdvisorTable yatzy = SolveTable(YatzyRules(), 0);
    EXPECT_NEAR(sum_of(OptimalRowMeans(YatzyRules(), yatzy, 0)), TableValue(yatzy, 0, 0), 1e-9);
    AdvisorTable table = SolveTable(YahtzeeRules(), 0);
    AdvisorRowMeans two = OptimalRowMeans(YahtzeeRules(), table, 2), five = OptimalRowMeans(YahtzeeRules(), table, 5);
    EXPECT_NEAR(sum_of(two), TableValue(table, 0, 0), 1e-9);
    EXPECT_EQ(0, std::memcmp(two.rows, five.rows, sizeof two.rows));
    EXPECT_EQ(two.bonus, five.bonus);
}

// Chance and Sixes, with a bonus of 10 for 18 in Sixes.
long SmallScore(const int faces[5], int category) {
    long points = 0;
    for (int die = 0; die < 5; ++die) points += category == 0 ? faces[die] : faces[die] == 6 ? 6 : 0;
    return points;
}
const int kThreshold = 18, kBonus = 10;

// Every ordered roll, the dice sorted before each choice; best play takes
// the highest value, a row before a roll when they are worth the same.
class SmallGame {
public:
    struct Result {
        double value;
        std::array<double, 3> means;  // Chance, Sixes, bonus
    };

    Result turn_start(unsigned open, int subtotal) {
        if (open == 0) return {0, {0, 0, 0}};
        auto key = std::make_pair(open, subtotal);
        if (auto found = starts_.find(key); found != starts_.end()) return found->second;
        Result sum = {0, {0, 0, 0}};
        for (int code = 0; code < 7776; ++code) {
            std::array<int, 5> dice;
            for (int die = 0, rest = code; die < 5; ++die, rest /= 6) dice[die] = rest % 6 + 1;
            add(sum, holding(open, subtotal, 2, dice), 1.0 / 7776);
        }
        return starts_[key] = sum;
    }

private:
    static void add(Result& sum, const Result& part, double weight) {
        sum.value += weight * part.value;
        for (int i = 0; i < 3; ++i) sum.means[i] += weight * part.means[i];
    }

    Result holding(unsigned open, int subtotal, int rolls_left, std::array<int, 5> dice) {
        std::sort(dice.begin(), dice.end());
        int code = 0;
        for (int die : dice) code = code * 6 + die - 1;
        auto key = std::make_tuple(open, subtotal, rolls_left, code);
        if (auto found = memo_.find(key); found != memo_.end()) return found->second;
        Result best = {-1, {}};
        for (int category = 0; category < 2; ++category) {
            if (!(open & (1u << category))) continue;
            long points = SmallScore(dice.data(), category);
            int after = subtotal;
            Result result = {(double)points, {0, 0, 0}};
            result.means[category] = (double)points;
            if (category == 1) {
                after = std::min<int>(kThreshold, subtotal + (int)points);
                if (subtotal < kThreshold && after == kThreshold) result.value += kBonus, result.means[2] += kBonus;
            }
            add(result, turn_start(open & ~(1u << category), after), 1.0);
            if (result.value > best.value) best = result;
        }
        if (rolls_left > 0) {
            for (int mask = 1; mask < 32; ++mask) {
                int outcomes = 1;
                for (int die = 0; die < 5; ++die)
                    if (mask & (1 << die)) outcomes *= 6;
                Result sum = {0, {0, 0, 0}};
                for (int code2 = 0; code2 < outcomes; ++code2) {
                    std::array<int, 5> next = dice;
                    for (int die = 0, rest = code2; die < 5; ++die)
                        if (mask & (1 << die)) next[die] = rest % 6 + 1, rest /= 6;
                    add(sum, holding(open, subtotal, rolls_left - 1, next), 1.0 / outcomes);
                }
                if (sum.value > best.value + 1e-9) best = sum;
            }
        }
        return memo_[key] = best;
    }

    std::map<std::tuple<unsigned, int, int, int>, Result> memo_;
    std::map<std::pair<unsigned, int>, Result> starts_;
};

TEST(RowMeans, MatchPlainEnumerationOnASmallGame) {
    const bool upper[2] = {false, true};
    AdvisorRules rules = MakeRules(2, SmallScore, upper, kThreshold, kBonus);
    AdvisorTable table = SolveTable(rules, 0);
    AdvisorRowMeans means = OptimalRowMeans(rules, table, 2);
    SmallGame game;
    SmallGame::Result expected = game.turn_start(3, 0);
    EXPECT_NEAR(expected.value, TableValue(table, 0, 0), 1e-9);
    EXPECT_NEAR(means.rows[0], expected.means[0], 1e-9);
    EXPECT_NEAR(means.rows[1], expected.means[1], 1e-9);
    EXPECT_NEAR(means.bonus, expected.means[2], 1e-9);
    // Best play here gives up points in one row for the other: no even split.
    EXPECT_GT(std::abs(means.rows[0] - means.rows[1]), 1.0);
}

// Kept beside the table: read back only for the same table, whole.
TEST(RowMeans, TheFileIsKeyedByTheTableAndChecked) {
    test::TempDir home;
    const std::string path = home.path() + "/quintroce/advisor-row-means";
    AdvisorRowMeans means = {15, {}, 41.5};
    for (int row = 0; row < 15; ++row) means.rows[row] = row + 0.25;
    ASSERT_TRUE(SaveRowMeans(path, 1234, means));
    AdvisorRowMeans read = {};
    ASSERT_TRUE(LoadRowMeans(path, 1234, &read));
    EXPECT_EQ(0, std::memcmp(&read, &means, sizeof means));
    EXPECT_FALSE(LoadRowMeans(path, 1235, &read)) << "another table";

    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (size_t at : {size_t(0), size_t(20), size_t(40), bytes.size() - 1}) {
        std::string damaged = bytes;
        damaged[at] ^= 1;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_FALSE(LoadRowMeans(path, 1234, &read)) << at;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes << 'x';
    EXPECT_FALSE(LoadRowMeans(path, 1234, &read)) << "longer";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() - 1);
    EXPECT_FALSE(LoadRowMeans(path, 1234, &read)) << "shorter";

    // Another table, another fingerprint.
    AdvisorTable table = SolveTable(YahtzeeRules(), 0), changed = table;
    changed.values[12345] += 1e-12;
    EXPECT_NE(AdvisorTableFingerprint(table), AdvisorTableFingerprint(changed));
}

// This game's means, computed once and then found beside the table.
TEST(RowMeans, ThisGamesAreKeptBesideTheTable) {
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    const AdvisorRowMeans& means = GameRowMeans();
    EXPECT_NEAR(sum_of(means), 284.580448, 1e-6);
    const std::string path = RowMeansCachePath();
    EXPECT_EQ(path.substr(0, path.rfind('/')), AdvisorCachePath().substr(0, AdvisorCachePath().rfind('/')));
    AdvisorRowMeans read = {};
    ASSERT_TRUE(LoadRowMeans(path, AdvisorTableFingerprint(GameTable()), &read));
    EXPECT_EQ(0, std::memcmp(&read, &means, sizeof means));
}

}  // namespace
