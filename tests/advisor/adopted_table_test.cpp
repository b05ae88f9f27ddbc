// A table and row means got elsewhere (a web page's worker hands them over)
// become the game's without a solve, once: whatever the process has first
// stays. Each case runs in a fresh process of its own, where nothing of the
// advisor is known yet.
#include <gtest/gtest.h>

#include <unistd.h>

#include "advisor/row_means_cache.h"
#include "advisor/rules.h"
#include "advisor/table_cache.h"

namespace {

AdvisorTable FilledTable(double value) {
    const AdvisorRules& rules = GameRules();
    AdvisorTable table;
    table.categories = rules.categories;
    table.subtotals = rules.bonusThreshold + 1;
    table.values.assign((size_t(1) << rules.categories) * (size_t)table.subtotals, value);
    table.highestSubtotal.assign(size_t(1) << rules.categories, 0);
    return table;
}

class AdoptedTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(AdoptedTest, TheAdoptedTableIsTheGamesAndNoLaterOneReplacesIt) {
    EXPECT_EXIT(
        {
            if (GameTableKnown()) _exit(1);
            if (!AdoptGameTable(FilledTable(1.5)) || !GameTableKnown()) _exit(2);
            // Solving would give the fresh game's 284.58..., not 1.5.
            if (TableValue(GameTable(), 0, 0) != 1.5) _exit(3);
            if (AdoptGameTable(FilledTable(2.5)) || TableValue(GameTable(), 0, 0) != 1.5) _exit(4);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(AdoptedTest, AdoptedRowMeansAreTheGamesAndNoLaterOnesReplaceThem) {
    EXPECT_EXIT(
        {
            if (GameRowMeansKnown()) _exit(1);
            AdvisorRowMeans means{};
            means.categories = GameRules().categories;
            means.rows[0] = 2.25;
            means.bonus = 20.5;
            if (!AdoptGameRowMeans(means) || !GameRowMeansKnown()) _exit(2);
            // Working them out would need the table, which nothing has given.
            if (GameRowMeans().rows[0] != 2.25 || GameRowMeans().bonus != 20.5 || GameTableKnown()) _exit(3);
            means.rows[0] = 9;
            if (AdoptGameRowMeans(means) || GameRowMeans().rows[0] != 2.25) _exit(4);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
