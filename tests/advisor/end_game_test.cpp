// Small end games solved by plain exhaustive enumeration: every ordered roll
// of the dice rolled and every set of dice to roll again, with no shortcut
// of the solver's. The table must agree with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "support/shared_table.h"
#include "advisor/core/solver.h"
#include "game/scoring.h"

namespace {

const int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

class EndGame {
public:
    // Expected points still to come, bonus included when it is still to be
    // earned, at the start of a turn with `open` rows to fill.
    double turn_start(unsigned open, int subtotal) {
        if (open == 0) return 0;
        uint64_t key = (uint64_t)open << 8 | (uint64_t)subtotal;
        if (auto found = starts_.find(key); found != starts_.end()) return found->second;
        double sum = 0;
        std::array<int, 5> dice{};
        for (int code = 0; code < 7776; ++code) {
            for (int die = 0, rest = code; die < 5; ++die, rest /= 6) dice[die] = rest % 6 + 1;
            sum += holding(open, subtotal, 2, dice);
        }
        return starts_[key] = sum / 7776;
    }

private:
    // The best of scoring now in any open row and of rolling any dice again.
    double holding(unsigned open, int subtotal, int rolls_left, std::array<int, 5> dice) {
        std::sort(dice.begin(), dice.end());
        std::vector<double>& known = memo_[(uint64_t)open << 16 | (uint64_t)subtotal << 8 | (uint64_t)rolls_left];
        if (known.empty()) known.assign(7776, -1);
        int code = 0;
        for (int die = 0; die < 5; ++die) code = code * 6 + dice[die] - 1;
        if (known[code] >= 0) return known[code];
        double best = -1;
        for (int category = 0; category < 15; ++category) {
            if (!(open & (1u << category))) continue;
            int points = FacesScore(dice.data(), kRows[category]);
            int after = subtotal;
            double bonus = 0;
            if (category < 6) {
                after = std::min(64, subtotal + points);
                if (subtotal < 64 && after == 64) bonus = 50;
            }
            best = std::max(best, points + bonus + turn_start(open & ~(1u << category), after));
        }
        if (rolls_left > 0) {
            for (int mask = 1; mask < 32; ++mask) {
                int rolled = __builtin_popcount(mask), outcomes = 1;
                for (int i = 0; i < rolled; ++i) outcomes *= 6;
                double sum = 0;
                for (int code = 0; code < outcomes; ++code) {
                    std::array<int, 5> next = dice;
                    for (int die = 0, rest = code; die < 5; ++die)
                        if (mask & (1 << die)) next[die] = rest % 6 + 1, rest /= 6;
                    sum += holding(open, subtotal, rolls_left - 1, next);
                }
                best = std::max(best, sum / outcomes);
            }
        }
        return known[code] = best;
    }

    // By rows, subtotal and rolls left: the values of the sorted dice.
    std::unordered_map<uint64_t, std::vector<double>> memo_;
    std::unordered_map<uint64_t, double> starts_;
};

struct Case {
    const char* name;
    unsigned open;  // categories, Ones = bit 0 to Quintro = bit 14
    int subtotal;
};

class EndGameTest : public ::testing::TestWithParam<Case> {};

TEST_P(EndGameTest, TableAgreesWithEnumeration) {
    const Case& c = GetParam();
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    const AdvisorTable& table = GameTable();
    const unsigned filled = ((1u << 15) - 1) & ~c.open;
    EndGame game;
    EXPECT_NEAR(TableValue(table, filled, c.subtotal), game.turn_start(c.open, c.subtotal), 1e-9) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    OpenRows, EndGameTest,
    ::testing::Values(Case{"Fives and Full House, four short of the bonus", (1u << 4) | (1u << 12), 60},
                      Case{"Sixes and Quintro, far from the bonus", (1u << 5) | (1u << 14), 20},
                      Case{"Two Pair and the straights", (1u << 7) | (1u << 10) | (1u << 11), 40}));

}  // namespace
