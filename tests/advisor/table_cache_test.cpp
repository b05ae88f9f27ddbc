// The cached table is read back only when it is whole and made for the
// same rules; anything else is refused, so that it is solved again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "advisor/other_rules.h"
#include "advisor/table_cache.h"
#include "support/program.h"

namespace {

class TableCacheTest : public ::testing::Test {
protected:
    // Solved once for the whole suite and only read by the tests, which take a copy when they need
    // a changed table.
    static void SetUpTestSuite() { table_ = new AdvisorTable(SolveTable(YahtzeeRules(), 0)); }
    static void TearDownTestSuite() { delete table_; }

    // Neither cache nor quintroce exists in a new temporary directory: saving has to create them.
    std::string path() const { return dir_.path() + "/cache/quintroce/advisor-table"; }

    std::string bytes() const {
        std::ifstream file(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // Rewrites the file in place, leaving the directory and its permissions alone, so a refusal
    // afterwards is due to the content.
    void write(const std::string& content) const { std::ofstream(path(), std::ios::binary | std::ios::trunc) << content; }

    // True only when the load reports success and the table read back equals the solved one in
    // both its values and its highest subtotal.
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
    // The mask keeps the nine permission bits and drops special ones such as setgid. What remains
    // must be exactly 0700.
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
    // One bit in the middle of the file, far behind the 56 bytes of the header, so only a check
    // over the values can notice it.
    flipped_value[good.size() / 2] ^= 0x10;
    flipped_header[17] ^= 0x01;  // the format version
    for (const Damage& damage : {Damage{"a value flipped", flipped_value}, Damage{"the version changed", flipped_header},
                                 Damage{"cut short", good.substr(0, good.size() - 1)},
                                 Damage{"a byte too many", good + "x"}, Damage{"empty", ""},
                                 Damage{"only the header", good.substr(0, 56)}}) {
        write(damage.content);
        EXPECT_FALSE(loads()) << damage.what;
    }
    // The original bytes, written the same way, load again. The refusals therefore came from the
    // damage and not from rewriting the file.
    write(good);
    EXPECT_TRUE(loads());
}

TEST_F(TableCacheTest, ATableOfOtherRulesIsRefused) {
    ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
    AdvisorRules other = YahtzeeRules();
    other.bonusPoints = 50;
    AdvisorTable loaded;
    EXPECT_FALSE(LoadAdvisorTable(path(), other, &loaded));
    // Starts again from the unchanged rules, so that a single differing score is enough for a
    // refusal without the changed bonus.
    other = YahtzeeRules();
    other.points[8][100] ^= 1;
    EXPECT_FALSE(LoadAdvisorTable(path(), other, &loaded));
    EXPECT_FALSE(LoadAdvisorTable(path(), GameRules(), &loaded));
}

TEST_F(TableCacheTest, NoFileNoTable) {
    AdvisorTable loaded;
    EXPECT_FALSE(LoadAdvisorTable(path(), YahtzeeRules(), &loaded));
    // No directory can be created under /proc, not even by root, so this save fails whichever user
    // runs the test.
    EXPECT_FALSE(SaveAdvisorTable("/proc/no-such-place/advisor-table", YahtzeeRules(), *table_));
}

// Three categories (the ones, the twos, chance) and a small bonus: a table
// of a few hundred bytes, which fits in a pipe.
long TinyScore(const int faces[5], int category) {
    // Categories 0 and 1 add up the ones and the twos, category 2 all dice: 1, 2, 2, 5, 6 gives 1,
    // 4 and 16.
    long points = 0;
    for (int die = 0; die < 5; ++die)
        if (category == 2 || faces[die] == category + 1) points += faces[die];
    return points;
}

AdvisorRules TinyRules() {
    const bool upper[3] = {true, true, false};
    return MakeRules(3, TinyScore, upper, 4, 10);
}

TEST_F(TableCacheTest, AFifoInTheTablesPlaceIsNotReadButReplaced) {
    const AdvisorRules rules = TinyRules();
    const AdvisorTable tiny = SolveTable(rules, 1);
    ASSERT_TRUE(SaveAdvisorTable(path(), rules, tiny));
    const std::string good = bytes();
    ASSERT_LT(good.size(), 4096u);
    // The name has to be free, as mkfifo fails when something already exists there.
    std::filesystem::remove(path());
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);

    // Someone at the other end offers a whole table as soon as the cache is
    // opened, and then closes it: read from there it would pass every check.
    signal(SIGPIPE, SIG_IGN);
    // Needs its own thread: opening a FIFO for writing blocks until someone opens it for reading,
    // and here that may be the very call under test.
    std::thread offer([&] {
        int fd = open(path().c_str(), O_WRONLY | O_CLOEXEC);  // until a reader opens
        if (fd < 0) return;
        (void)!::write(fd, good.data(), good.size());
        close(fd);
    });
    AdvisorTable loaded;
    const bool trusted = LoadAdvisorTable(path(), rules, &loaded);
    // Lets the offer go however the cache treated the FIFO: with a reader
    // the offer's open returns, and its table fits in the pipe.
    int reader = open(path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Joined only after the reader above is open. If the cache never opened the FIFO, the thread
    // would otherwise wait for good. The reader stays open until the join, so the write has
    // somewhere to go.
    offer.join();
    close(reader);
    EXPECT_FALSE(trusted);

    // Solved again, the table takes the FIFO's place.
    ASSERT_TRUE(SaveAdvisorTable(path(), rules, tiny));
    // The new table must have replaced the directory entry, not been written into the FIFO.
    EXPECT_TRUE(std::filesystem::is_regular_file(path()));
    EXPECT_TRUE(LoadAdvisorTable(path(), rules, &loaded));
}

TEST_F(TableCacheTest, TemporariesThatNoWriterHoldsGoWhenTheCacheIsReadOrWritten) {
    const std::string dir = dir_.path() + "/cache/quintroce";
    std::filesystem::create_directories(dir);
    // Set explicitly, because a umask such as 002 would leave the directory writable by the group,
    // and the cache refuses such a directory.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    auto plant = [&](const std::string& name) { std::ofstream(dir + "/" + name) << std::string(1000, 'x'); };
    auto exists = [&](const std::string& name) { return std::filesystem::exists(dir + "/" + name); };
    const char* const kStale[] = {"advisor-table.Ab3xQ9", "advisor-table.000000", "advisor-table.zzzzzz"};

    // A writer at work holds its temporary locked.
    plant("advisor-table.Writer");
    // An flock belongs to the open file description, so it also conflicts with a descriptor the
    // cache opens in this same process. It lasts until this one is closed.
    int writer = open((dir + "/advisor-table.Writer").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(writer, LOCK_EX | LOCK_NB), 0);
    // Has the same kind of ending but not the table's name in front, so the clean-up must leave it
    // alone.
    plant("other-file.Ab3xQ9");

    for (const char* name : kStale) plant(name);
    AdvisorTable loaded;
    // The load finds no table and fails, yet it must still have removed the leftovers.
    EXPECT_FALSE(LoadAdvisorTable(path(), YahtzeeRules(), &loaded));  // read: no table yet
    for (const char* name : kStale) EXPECT_FALSE(exists(name)) << name << " after a read";

    for (const char* name : kStale) plant(name);
    ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
    for (const char* name : kStale) EXPECT_FALSE(exists(name)) << name << " after a write";
    EXPECT_TRUE(loads());

    EXPECT_TRUE(exists("advisor-table.Writer"));
    EXPECT_TRUE(exists("other-file.Ab3xQ9"));
    // Closing the descriptor releases the lock. The file is now a leftover like the others, and
    // the next read removes it.
    close(writer);
    EXPECT_TRUE(loads());
    EXPECT_FALSE(exists("advisor-table.Writer"));
}

TEST_F(TableCacheTest, ADirectorySomeoneElseCanWriteIsNeitherReadNorWritten) {
    const std::string dir = dir_.path() + "/cache/quintroce";
    struct Foreign {
        const char* what;
        mode_t mode;
        uid_t owner;
    };
    std::vector<Foreign> cases = {{"writable by the group", 0770, getuid()},
                                  {"writable by others", 0703, getuid()},
                                  {"writable by all", 0777, getuid()}};
    // Only root can give a directory to another user, so this case is left out for everyone else.
    if (geteuid() == 0) cases.push_back({"owned by another user", 0700, 4242});
    for (const Foreign& foreign : cases) {
        ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
        // Changed after the save, which needs a directory it accepts. The table inside is whole,
        // so only the directory can be the reason for the refusal.
        ASSERT_EQ(chmod(dir.c_str(), foreign.mode), 0);
        ASSERT_EQ(chown(dir.c_str(), foreign.owner, (gid_t)-1), 0);
        EXPECT_FALSE(loads()) << foreign.what;
        // Removed so that the file's absence after the next save shows that nothing was written.
        std::filesystem::remove(path());
        EXPECT_FALSE(SaveAdvisorTable(path(), YahtzeeRules(), *table_)) << foreign.what;
        EXPECT_FALSE(std::filesystem::exists(path())) << foreign.what;
        // Owner and mode are put back, or the save that opens the next case would fail. A group of
        // -1 leaves the group unchanged.
        ASSERT_EQ(chown(dir.c_str(), getuid(), (gid_t)-1), 0);
        ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
    }
    // Only the user's own, as another user could not have made it: read.
    ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
    // With mode 0755 others can read and enter but not write, and that is accepted.
    ASSERT_TRUE(SaveAdvisorTable(path(), YahtzeeRules(), *table_));
    EXPECT_TRUE(loads());
}

TEST_F(TableCacheTest, ValuesNoGameCanScoreAreRefusedWhateverTheChecksum) {
    const AdvisorRules rules = TinyRules();
    const AdvisorTable tiny = SolveTable(rules, 1);
    // 5 + 10 + 30 + 10 = 55, the limit for these rules: 55.5 is refused below, while exactly 55
    // still loads.
    const double highest = 5 + 10 + 30 + 10;  // five ones, five twos, five sixes as chance, the bonus
    struct Value {
        const char* what;
        double value;
    };
    // NaN makes every ordered comparison false, so a check that only looks for values below zero
    // or above the limit would let it through.
    for (const Value& bad : {Value{"not a number", std::numeric_limits<double>::quiet_NaN()},
                             Value{"infinite", std::numeric_limits<double>::infinity()},
                             Value{"negative", -0.5}, Value{"more than a game can score", highest + 0.5}}) {
        AdvisorTable planted = tiny;
        planted.values[planted.values.size() / 2] = bad.value;
        // The save takes the impossible value and computes a matching checksum, so the load has to
        // look at the values themselves.
        ASSERT_TRUE(SaveAdvisorTable(path(), rules, planted));  // with its own good checksum
        AdvisorTable loaded;
        EXPECT_FALSE(LoadAdvisorTable(path(), rules, &loaded)) << bad.what;
    }
    AdvisorTable highestPossible = tiny;
    highestPossible.values[0] = highest;
    ASSERT_TRUE(SaveAdvisorTable(path(), rules, highestPossible));
    AdvisorTable loaded;
    EXPECT_TRUE(LoadAdvisorTable(path(), rules, &loaded));
}

// Puts an environment variable back, or takes it away again.
class KeptEnv {
public:
    explicit KeptEnv(const char* name) : name_(name) {
        // The value is copied, since a later setenv may invalidate the pointer from getenv. had_
        // tells a variable that was unset from one set to an empty string.
        if (const char* value = std::getenv(name)) old_ = value, had_ = true;
    }
    ~KeptEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(TableCachePath, FollowsXdgCacheHomeThenHomeThenThePasswordDatabase) {
    // Declared before the first change, so that both variables are restored even when an ASSERT
    // leaves the test early.
    KeptEnv keptCache("XDG_CACHE_HOME"), keptHome("HOME");
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(AdvisorCachePath(), "/somewhere/cache/quintroce/advisor-table");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(AdvisorCachePath(), "/home/player/.cache/quintroce/advisor-table");

    // Never a place shared with other users, such as /tmp.
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string own = std::string(user->pw_dir) + "/.cache/quintroce/advisor-table";
    unsetenv("HOME");
    EXPECT_EQ(AdvisorCachePath(), own);
    // An empty HOME counts as none, and the password database decides again.
    setenv("HOME", "", 1);
    EXPECT_EQ(AdvisorCachePath(), own);
    // A relative path is ignored, as the XDG specification asks. HOME is still empty here, so the
    // result is again the directory from the password database.
    setenv("XDG_CACHE_HOME", "relative/cache", 1);
    EXPECT_EQ(AdvisorCachePath(), own);
}

}  // namespace
