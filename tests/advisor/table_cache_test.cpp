// The cached table is read back only when it is whole and made for the
// same rules; anything else is refused, so that it is solved again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "advisor/other_rules.h"
#include "advisor/table_cache.h"
#include "support/program.h"

namespace {

// Saves, damages and reloads a table in a directory of the test's own. The table itself is solved
// once for the whole suite, because solving is the costly part, so tests must treat table_ as
// read-only.
class TableCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { table_ = new AdvisorTable(SolveTable(YahtzeeRules(), 0)); }
    static void TearDownTestSuite() { delete table_; }

    // The tests do not create the directories below dir_; a save has to.
    std::string path() const { return dir_.path() + "/cache/quintroce/advisor-table"; }

    std::string bytes() const {
        std::ifstream file(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Replaces the whole file, so shorter content leaves no old tail behind. A stream does not
    // create directories, so call this only after a save.
    void write(const std::string& content) const { std::ofstream(path(), std::ios::binary | std::ios::trunc) << content; }

    // True only if the file is accepted and its contents equal the table that was saved.
    bool loads() const {
        AdvisorTable loaded;
        return LoadAdvisorTable(path(), YahtzeeRules(), &loaded) && loaded.values == table_->values &&
               loaded.highestSubtotal == table_->highestSubtotal;
    }

    test::TempDir dir_;
    static AdvisorTable* table_;
};

AdvisorTable* TableCacheTest::table_ = nullptr;

TEST_F(TableCacheTest, ATableSavedIsReadBackWhole) {
    ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
    EXPECT_TRUE(loads());
    // Only the user may read the cache's directory.
    auto perms = std::filesystem::status(dir_.path() + "/cache/quintroce").permissions();
    // The mask drops special bits such as set-user-ID; what remains must be exactly 0700.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST_F(TableCacheTest, DamagedTruncatedOrLongerFilesAreRefused) {
    ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
    const std::string good = bytes();
    struct Damage {
        const char* what;
        std::string content;
    };
    std::string flipped_value = good, flipped_header = good;
    // Flips a single bit halfway through the file, among the values.
    flipped_value[good.size() / 2] ^= 0x10;
    flipped_header[17] ^= 0x01;  // the format version
    // Each case writes a complete file made from the good bytes, so damages do not add up.
    for (const Damage& damage : {Damage{"a value flipped", flipped_value}, Damage{"the version changed", flipped_header},
                                 Damage{"cut short", good.substr(0, good.size() - 1)},
                                 Damage{"a byte too many", good + "x"}, Damage{"empty", ""},
                                 Damage{"only the header", good.substr(0, 56)}}) {
        write(damage.content);
        EXPECT_FALSE(loads()) << damage.what;
    }
    // The good bytes load again through the same helper, so the refusals above came from the
    // damage and not from the way the file was written.
    write(good);
    EXPECT_TRUE(loads());
}

TEST_F(TableCacheTest, ATableOfOtherRulesIsRefused) {
    ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
    AdvisorRules other = YahtzeeRules();
    other.bonusPoints = 50;
    AdvisorTable loaded;
    EXPECT_FALSE(LoadAdvisorTable(path(), other, &loaded));
    // Starts from fresh rules, so that the one changed score is the only difference.
    other = YahtzeeRules();
    // Flipping the lowest bit changes the score by exactly one, whatever it was: 0 becomes 1 and
    // 25 becomes 24.
    other.points[8][100] ^= 1;
    EXPECT_FALSE(LoadAdvisorTable(path(), other, &loaded));
    EXPECT_FALSE(LoadAdvisorTable(path(), GameRules(), &loaded));
}

TEST_F(TableCacheTest, NoFileNoTable) {
    AdvisorTable loaded;
    EXPECT_FALSE(LoadAdvisorTable(path(), YahtzeeRules(), &loaded));
    // No directory can be made under /proc, not even by root, so the save fails for any user.
    EXPECT_FALSE(SaveAdvisorTable("/proc/no-such-place/advisor-table", YahtzeeRules(), *table_));
}

// XDG_CACHE_HOME is used as it stands; only without it does the path fall back to .cache under
// HOME.
TEST(TableCachePath, FollowsXdgCacheHome) {
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(AdvisorCachePath(), "/somewhere/cache/quintroce/advisor-table");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(AdvisorCachePath(), "/home/player/.cache/quintroce/advisor-table");
}

}  // namespace
