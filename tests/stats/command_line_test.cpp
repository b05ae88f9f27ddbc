// quintroce --stats (in words and as JSON), the script command `stats`, and
// --review-line: the review of a history's game from its record alone. The
// figures of a planted history, the advisor's figures adding up game by
// game, and the review of a line agreeing with what the statistics derived.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "planted_history.h"
#include "support/json_reader.h"
#include "support/program.h"
#include "support/shared_table.h"

namespace stats_test {
namespace {

const double kFresh = 284.580448;

class StatsCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
        for (int i = 0; i < 4; ++i) {
            PlantedGame g;
            g.seed = (unsigned)(40 + i);
            g.ended = "2026-10-0" + std::to_string(i + 1) + "T08:00:00Z";
            if (i == 2) g.daily = "2026-10-03";
            games.push_back(g);
            int score = 0;
            lines.push_back(planted_line(g, &score));
            scores.push_back(score);
        }
        write_history(home.path() + "/config", planted_history(games));
    }
    test::Run run(const std::vector<std::string>& args, const std::string& input = "") {
        return test::run_executable(args, home.path(), input);
    }
    test::TempDir home;
    std::vector<PlantedGame> games;
    std::vector<std::string> lines;
    std::vector<int> scores;
};

TEST_F(StatsCommandLine, JsonFiguresAreThoseOfThePlantedGamesAndTheLuckAddsUp) {
    test::Run stats = run({"--stats", "--json"});
    ASSERT_EQ(stats.status, 0) << stats.err;
    json::Value s = json::parse(stats.out)["stats"];
    double sum = 0;
    for (int score : scores) sum += score;
    EXPECT_EQ(s["games"].number(), 4);
    EXPECT_NEAR(s["mean"].number(), sum / 4, 1e-6);
    EXPECT_EQ(s["best"].number(), *std::max_element(scores.begin(), scores.end()));
    EXPECT_EQ(s["worst"].number(), *std::min_element(scores.begin(), scores.end()));
    EXPECT_EQ(s["derived"].number(), 4);
    // Each game's final = expected - lost + luck, so over the games the means do too.
    EXPECT_NEAR(kFresh - s["mean_lost"].number() + s["mean_luck"].number(), s["mean"].number(), 1e-5);
    EXPECT_EQ(s["daily"]["best"]["date"].string(), "2026-10-03");
    EXPECT_EQ(s["daily"]["best"]["score"].number(), scores[2]);
    // The optimal rows and bonus add up to a fresh game's value.
    double optimal = s["bonus"]["optimal"].number();
    for (const json::Value& row : s["rows"].array()) optimal += row["optimal"].number();
    EXPECT_NEAR(optimal, kFresh, 1e-5);
    EXPECT_EQ(s["rows"][14]["name"].string(), "Quintro");
    // The last game's curve runs from a fresh game's value to its score.
    const json::Array& curve = s["last_game_curve"].array();
    ASSERT_GT(curve.size(), 15u);
    EXPECT_NEAR(curve.front().number(), kFresh, 1e-6);
    EXPECT_EQ(curve.back().number(), scores[3]);
    EXPECT_EQ(s["recent"].array().size(), 4u);

    // The review of each line, from its record alone, lost what the statistics say.
    double lost = 0;
    for (int n = 1; n <= 4; ++n) {
        test::Run review = run({"--review-line", std::to_string(n), "--json"});
        ASSERT_EQ(review.status, 0) << review.err;
        json::Value game = json::parse(review.out)["review"]["games"][0];
        EXPECT_EQ(game["end"].string(), "finished");
        EXPECT_EQ(game["score"].number(), scores[(size_t)n - 1]);
        lost += game["total_loss"].number();
    }
    EXPECT_NEAR(s["mean_lost"].number(), lost / 4, 1e-5);
}

TEST_F(StatsCommandLine, TheTextSaysTheSameInWords) {
    test::Run text = run({"--stats"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Games: 4\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Best daily: " + std::to_string(scores[2]) + " on 2026-10-03\n"), std::string::npos);
    EXPECT_NE(text.out.find("\nScore  "), std::string::npos);
    EXPECT_NE(text.out.find("  284.58\n"), std::string::npos) << "the optimal player's score";
    EXPECT_TRUE(std::filesystem::exists(shared_cache_home() + "/quintroce/advisor-derived-figures"));
}

TEST_F(StatsCommandLine, ALineOnStandardInputIsReviewedAsItsGameInTheHistory) {
    test::Run from_file = run({"--review-line", "2"});
    std::string line = lines[1];
    line.pop_back();  // as a spreadsheet may leave it: a line end of its own
    test::Run from_input = run({"--review-line", "-"}, line);
    ASSERT_EQ(from_input.status, 0) << from_input.err;
    EXPECT_EQ(from_input.out, from_file.out);
    EXPECT_NE(from_input.out.find("game 1: final score " + std::to_string(scores[1])), std::string::npos)
        << from_input.out;
}

TEST_F(StatsCommandLine, BadRequestsSayWhy) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string said;
    } cases[] = {
        {{"--review-line", "5"}, "", 1, "quintroce: the history holds 4 games; there is no game 5\n"},
        {{"--review-line", "-"}, "not,a,game\n", 1, "quintroce: the line on standard input is no game of the history\n"},
        {{"--review-line", "0"}, "", 2, "bad value '0' for --review-line"},
        {{"--json"}, "", 2, "--json goes only with --review, --review-line or --stats"},
    };
    for (const auto& c : cases) {
        test::Run r = run(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(StatsCommandLine, ADamagedFileOfDerivedFiguresIsDerivedAgainAndWrittenAnew) {
    test::TempDir cache;
    const std::string shared = shared_cache_home() + "/quintroce", mine = cache.path() + "/quintroce";
    ASSERT_EQ(run({"--stats"}).status, 0);  // the table and the optimal means are kept in the shared cache
    std::filesystem::create_directories(mine);
    std::filesystem::permissions(mine, std::filesystem::perms::owner_all);
    for (const char* file : {"advisor-table", "advisor-row-means"})
        std::filesystem::copy_file(shared + "/" + file, mine + "/" + file);
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    const std::string derived = mine + "/advisor-derived-figures";
    test::Run first = run({"--stats", "--json"});
    ASSERT_EQ(first.status, 0) << first.err;
    // A header (40 bytes) and one entry (a hash and two numbers) a game.
    EXPECT_EQ(std::filesystem::file_size(derived), 40u + 4u * 24u);
    for (const std::string& damage : {std::string(40 + 4 * 24, 'x'), std::string("short")}) {
        std::ofstream(derived, std::ios::binary | std::ios::trunc) << damage;
        test::Run again = run({"--stats", "--json"});
        EXPECT_EQ(again.out, first.out);
        std::ifstream written(derived, std::ios::binary);
        std::string magic(15, '\0');
        written.read(magic.data(), 15);
        EXPECT_EQ(magic, std::string("QuintroCE luck") + '\0') << "written anew";
        EXPECT_EQ(std::filesystem::file_size(derived), 40u + 4u * 24u);
    }
}

TEST_F(StatsCommandLine, TheScriptCommandGivesTheJsonOfTheHistoryTheRunKeeps) {
    test::Run stats = run({"--stats", "--json"});
    test::Run kept = test::run_game("stats\n", home.path(), {"--with-history"});
    ASSERT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(kept.out, stats.out);
    test::Run scripted = test::run_game("stats\n", home.path());
    ASSERT_EQ(scripted.status, 0) << scripted.err;
    EXPECT_EQ(json::parse(scripted.out)["stats"]["games"].number(), 0) << "a script's run reads no history";
}

}  // namespace
}  // namespace stats_test
