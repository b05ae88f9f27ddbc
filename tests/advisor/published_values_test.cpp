// The solver on close relatives of this game reproduces their published
// optimal expected scores, and on this game keeps the value it was found to
// have.
#include <gtest/gtest.h>

#include "advisor/other_rules.h"
#include "advisor/core/solver.h"

namespace {

TEST(PublishedValues, SolitaireYahtzeeWithoutBonusOrJokers) {
    AdvisorTable table = SolveTable(YahtzeeRules(), 0);
    EXPECT_NEAR(TableValue(table, 0, 0), 245.8708, 5e-5);
}

TEST(PublishedValues, ScandinavianYatzy) {
    AdvisorTable table = SolveTable(YatzyRules(), 0);
    EXPECT_NEAR(TableValue(table, 0, 0), 248.44, 5e-3);
}

TEST(PublishedValues, ThisGameFreshValue) {
    AdvisorTable table = SolveTable(GameRules(), 0);
    EXPECT_NEAR(TableValue(table, 0, 0), 284.580448, 1e-4);
}

// One thread or several: the same table, to the last bit.
TEST(PublishedValues, ThreadsDoNotChangeTheTable) {
    AdvisorTable one = SolveTable(YahtzeeRules(), 1), three = SolveTable(YahtzeeRules(), 3);
    EXPECT_EQ(one.values, three.values);
}

}  // namespace
