// The `advise` script command on the real game: what it answers before,
// during and after a game, read from the rows' own texts and the dice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/shared_table.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace {

// The expected points advise must report whenever no game is running; expect_fresh allows 1e-4
// around it.
const double kFreshGame = 284.580448;

// The advice lines a script prints, one per `advise`.
std::vector<json::Value> advice_of(const std::string& script, const std::string& home, int status = 0) {
    // Must be set before the game runs, as it decides where the game looks for its solved table.
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run run = test::run_game(script, home);
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // Callers therefore assert the number of lines before they index the result.
    EXPECT_EQ(run.status, status) << run.err;
    std::vector<json::Value> lines;
    std::istringstream out(run.out);
    // Each output line must be a JSON object, so scripts passed here should print nothing but
    // advice.
    for (std::string line; std::getline(out, line);) lines.push_back(json::parse(line)["advice"]);
    return lines;
}

// Five dice set by hand, faces for 1000 to 1004.
std::string dice(const std::string& faces) {
    std::string out;
    // The string needs at least five characters; "33536" sets 1000, 1001 and 1003 to 3, 1002 to 5
    // and 1004 to 6.
    for (int die = 0; die < 5; ++die) out += "settext " + std::to_string(1000 + die) + " " + faces[die] + "\n";
    return out;
}

std::vector<int> ids(const json::Value& list) {
    std::vector<int> out;
    for (const json::Value& id : list.array()) out.push_back(static_cast<int>(id.number()));
    return out;
}

void expect_fresh(const json::Value& advice) {
    EXPECT_NEAR(advice["expected"].number(), kFreshGame, 1e-4);
    EXPECT_EQ(advice["rolls_left"].number(), 3);
    EXPECT_TRUE(advice["best"].is_null());
    EXPECT_TRUE(advice["choices"].array().empty());
}

TEST(AdviseCommand, BeforeTheFirstGameAFreshGame) {
    test::TempDir home;
    auto advice = advice_of("advise\n", home.path());
    ASSERT_EQ(advice.size(), 1u);
    expect_fresh(advice[0]);
}

TEST(AdviseCommand, AfterTheGameHasEndedAFreshGame) {
    test::TempDir home;
    std::string script = "tap 1025\n";
    const char* labels[14] = {"Ones",           "Twos",           "Threes",     "Fours",   "Fives",
                              "Sixes",          "One Pair",       "Two Pair",   "Three Of A Kind",
                              "Four Of A Kind", "Small Straight", "Large Straight", "Full House", "Chance"};
    // Fills every row but 1021 with 0. The row ids skip 1012: i = 5 gives 1011, i = 6 gives 1013
    // and i = 13 gives 1020. The doubled backslash leaves the tab escape in the script text for
    // the script reader.
    for (int i = 0; i < 14; ++i)
        script += "settext " + std::to_string(i < 6 ? 1006 + i : 1013 + i - 6) + " " + labels[i] + "\\t0\n";
    // A final score of 0 is no new best: the game ends without a celebration.
    script += dice("12345") + "advise\ntap 1021\ntap 1005\nadvise\n";
    // The first advise sees only row 1021 open; the taps on 1021 and 1005 then fill it and end the
    // game before the second advise.
    auto advice = advice_of(script, home.path());
    ASSERT_EQ(advice.size(), 2u);
    // Five dice have 2^5 - 1 = 31 non-empty selections, and with five different faces no two of
    // them are equivalent.
    EXPECT_EQ(advice[0]["choices"].array().size(), 1u + 31u) << "one row and every roll of five different dice";
    expect_fresh(advice[1]);
}

// Three threes, a five and a six after the opening roll.
TEST(AdviseCommand, ListsEveryRowAndEveryDistinctRollBestFirst) {
    test::TempDir home;
    auto advice = advice_of("tap 1025\n" + dice("33536") + "advise\n", home.path());
    ASSERT_EQ(advice.size(), 1u);
    const json::Value& a = advice[0];
    EXPECT_EQ(a["rolls_left"].number(), 2);
    const json::Array& choices = a["choices"].array();
    // 15 rows; 4 * 2 * 2 multisets kept, less keeping them all.
    ASSERT_EQ(choices.size(), 15u + 15u);
    int rows = 0;
    for (size_t i = 0; i < choices.size(); ++i) {
        const json::Value& action = choices[i]["action"];
        if (i > 0) {
            // Equal neighbours are allowed, since two choices can have the same value.
            EXPECT_LE(choices[i]["expected"].number(), choices[i - 1]["expected"].number());
        }
        if (action.has("score")) {
            ++rows;
            continue;
        }
        std::vector<int> roll = ids(action["roll"]);
        EXPECT_TRUE(std::is_sorted(roll.begin(), roll.end()));
        // The two checks below together allow the threes to be rolled only as 1003, as 1001 with
        // 1003, or as all three. Other selections would keep the same faces and only repeat a
        // choice.
        auto has = [&](int id) { return std::find(roll.begin(), roll.end(), id) != roll.end(); };
        // Of the threes (1000, 1001, 1003) the lower identifiers stay.
        if (has(1000)) {
            EXPECT_TRUE(has(1001));
        }
        if (has(1001)) {
            EXPECT_TRUE(has(1003));
        }
    }
    EXPECT_EQ(rows, 15);
    EXPECT_EQ(a["expected"].number(), choices[0]["expected"].number());
    // Compares only the kind of action, a roll or a score, not which dice or row it names.
    EXPECT_TRUE(a["best"].has("roll") == choices[0]["action"].has("roll"));
    EXPECT_GT(a["expected"].number(), 250.0);
}

TEST(AdviseCommand, TheTentativeRowCountsAsEmptyAndSetRowsCount) {
    test::TempDir home;
    std::string start = "tap 1025\n" + dice("33536");
    auto advice = advice_of(start + "advise\ntap 1015\nadvise\nsettext 1020 Chance\\t0\nadvise\n"
                                    "settext 1020 Chance\\t30\nadvise\n",
                            home.path());
    ASSERT_EQ(advice.size(), 4u);
    // Tapping row 1015 only pencils a score in, so neither the value nor the number of choices, 15
    // rows and 15 rolls, may change.
    EXPECT_EQ(advice[0]["expected"].number(), advice[1]["expected"].number());
    EXPECT_EQ(advice[1]["choices"].array().size(), 30u);
    // Setting Chance, even to 0, closes that row: 14 rows and 15 rolls remain.
    EXPECT_EQ(advice[2]["choices"].array().size(), 29u);
    // The expected value includes points already on the sheet. Chance has no part in the upper
    // bonus, so raising it from 0 to 30 must add exactly 30.
    EXPECT_NEAR(advice[3]["expected"].number() - advice[2]["expected"].number(), 30.0, 1e-9);
}

TEST(AdviseCommand, WithNoRollLeftOnlyRows) {
    test::TempDir home;
    // Each pair of taps picks die 1000 and rolls it, using up the two rolls left after the opening
    // one. The faces are not set, so the checks below must hold for any dice.
    auto advice = advice_of("tap 1025\ntap 1000\ntap 1005\ntap 1000\ntap 1005\nadvise\n", home.path());
    ASSERT_EQ(advice.size(), 1u);
    EXPECT_EQ(advice[0]["rolls_left"].number(), 0);
    ASSERT_EQ(advice[0]["choices"].array().size(), 15u);
    for (const json::Value& choice : advice[0]["choices"].array()) EXPECT_TRUE(choice["action"].has("score"));
    // Equal values keep the rows in sheet order.
    int last_row = 0;
    // Higher than any possible value, so the first choice is never taken for a tie.
    double last_value = 1e9;
    for (const json::Value& choice : advice[0]["choices"].array()) {
        int row = static_cast<int>(choice["action"]["score"].number());
        // Exact equality is intended: only true ties are bound to sheet order.
        if (choice["expected"].number() == last_value) {
            EXPECT_GT(row, last_row);
        }
        last_row = row, last_value = choice["expected"].number();
    }
}

TEST(AdviseCommand, TakesNoArguments) {
    test::TempDir home;
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    // Runs the game directly because the test needs the error text, which advice_of does not
    // return.
    test::Run run = test::run_game("advise now\n", home.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("script line 1: bad arguments for advise"), std::string::npos) << run.err;
}

// A damaged cache is solved again and replaced; the answer is the same.
TEST(AdviseCommand, ADamagedCacheIsSolvedAgain) {
    test::TempDir home;
    std::string cache = home.path() + "/cache";
    std::filesystem::create_directories(cache + "/quintroce");
    std::filesystem::permissions(cache + "/quintroce", std::filesystem::perms::owner_all);  // whatever the umask
    std::ofstream(cache + "/quintroce/advisor-table") << "not a table";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    test::Run run = test::run_game("advise\n", home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    expect_fresh(json::parse(run.out)["advice"]);
    EXPECT_GT(std::filesystem::file_size(cache + "/quintroce/advisor-table"), 1000000u);
}

// A table that cannot be saved is said once on standard error, as the
// registry says a failed save; the advice itself still comes.
TEST(AdviseCommand, ACacheThatCannotBeSavedIsSaidOnce) {
    test::TempDir home;
    std::string cache = home.path() + "/cache";
    std::ofstream(cache) << "a file where the cache's folder belongs";
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    test::Run run = test::run_game("advise\nadvise\n", home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "quintroce: cannot save the advisor's table to " + cache +
                           "/quintroce/advisor-table: Not a directory\n");
    EXPECT_FALSE(run.out.empty());
}

// The advisor's commands only read, as `dump` does: a line after one at
// the same script time runs at once, also during the celebration, which
// never leaves the program idle until a tap ends it.
class ReadingCommandInTheCelebration : public testing::TestWithParam<const char*> {};

TEST_P(ReadingCommandInTheCelebration, DoesNotHoldTheNextLine) {
    test::TempDir home;
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    std::string script = "tap 1025\n";
    for (int tap = 0; tap < 8; ++tap) script += "tap 1028\n";  // the banner calls the celebration up
    script += "wait 5000\n" + std::string(GetParam()) + "\nclick 120 200\ndump\n";
    test::Run run = test::run_game(script, home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    std::istringstream lines(run.out);
    std::string reply, dump;
    std::getline(lines, reply);
    std::getline(lines, dump);
    if (std::string(GetParam()) == "advise") {
        EXPECT_TRUE(json::parse(reply).has("advice")) << reply;
    }
    // The click ended the celebration, after the fanfare, at once and not 60 s later.
    EXPECT_LT(json::parse(dump)["time_ms"].number(), 6000) << dump;
}

INSTANTIATE_TEST_SUITE_P(Commands, ReadingCommandInTheCelebration, testing::Values("advise", "review"));

}  // namespace
