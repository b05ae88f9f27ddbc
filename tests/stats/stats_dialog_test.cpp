// The statistics dialog on a planted history, as the player sees it: its
// seven pages at 1x, byte for byte the expected screenshots (written anew
// with STATS_UPDATE_SCREENSHOTS=1 after a change meant to show), what it says
// while the advisor's table is being solved and while the games are being
// derived, and its way from the About box and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "planted_history.h"
#include "support/json_reader.h"
#include "support/program.h"
#include "support/shared_table.h"

namespace stats_test {
namespace {

namespace fs = std::filesystem;

// Sixty games of fixed dates, a best daily long ago and five daily games in
// the last thirty days, placed by their distance from today.
std::string sixty_games() {
    std::vector<PlantedGame> games;
    const int daily_days_ago[] = {29, 15, 7, 3, 0};
    for (int i = 0; i < 60; ++i) {
        PlantedGame g;
        g.seed = (unsigned)i + 1;
        g.ended = "2026-11-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) + "T10:00:00Z";
        if (i == 20) g.daily = "2026-06-01";
        if (i >= 55) g.daily = date_days_ago(daily_days_ago[i - 55]);
        games.push_back(g);
    }
    return planted_history(games);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of a control of the foreground window in a dump line.
std::string control_text(const std::string& dump_line, int id) {
    json::Value dump = json::parse(dump_line);
    for (const json::Value& w : dump["windows"].array()) {
        if (w["hwnd"].number() != dump["foreground"].number()) continue;
        if (id == 0) return w["text"].string();
        for (const json::Value& c : w["children"].array())
            if (c["id"].number() == id) return c["text"].string();
    }
    return "(none)";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

const int kStatus = 1051;

TEST(StatsDialog, ItsPagesAtOneTimesAreTheExpectedScreenshots) {
    test::TempDir home;
    write_history(home.path() + "/config", sixty_games());
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    // Every game derived and the optimal means kept: the dialog shows all at once.
    ASSERT_EQ(test::run_executable({"--stats"}, home.path()).status, 0);
    std::string script = "key s\n";
    for (int page = 1; page <= 7; ++page)
        script += "screenshot " + home.path() + "/page" + std::to_string(page) + ".png\ntap 1053\n";
    script += "dump\n";
    test::Run run = test::run_game(script, home.path(), {"--with-history"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(control_text(run.out, 0), "QuintroCE! Statistics");
    EXPECT_EQ(control_text(run.out, 1050), "Figures (1/7)") << "Next goes round to the first page";
    EXPECT_EQ(control_text(run.out, kStatus), "");
    const std::string expected = std::string(SOURCE_DIR) + "/tests/stats/expected";
    const bool update = std::getenv("STATS_UPDATE_SCREENSHOTS") != nullptr;
    for (int page = 1; page <= 7; ++page) {
        const std::string name = "page" + std::to_string(page) + ".png";
        const std::string shot = home.path() + "/" + name;
        if (update) {
            fs::create_directories(expected);
            fs::copy_file(shot, expected + "/" + name, fs::copy_options::overwrite_existing);
            continue;
        }
        if (read_file(shot) != read_file(expected + "/" + name)) {
            const std::string kept = fs::current_path().string() + "/stats-" + name;
            fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
            ADD_FAILURE() << name << " differs from " << expected << "/" << name << "; this run's is " << kept;
        }
    }
}

TEST(StatsDialog, WhileTheTableIsSolvedItSaysSoAndShowsTheRest) {
    test::TempDir home, cache;
    write_history(home.path() + "/config", sixty_games());
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    test::Run run = test::run_game("key s\ndump\n", home.path(), {"--with-history"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(control_text(run.out, kStatus), "The advisor is solving its table...");
    EXPECT_EQ(control_text(run.out, 1050), "Figures (1/7)");
}

TEST(StatsDialog, FiguresFillInAsATimerDerivesAFewGamesATick) {
    test::TempDir home, cache;
    write_history(home.path() + "/config", sixty_games());
    // The table and the optimal means are kept, nothing is derived yet.
    const std::string shared = shared_cache_home() + "/quintroce";
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    ASSERT_EQ(test::run_executable({"--stats"}, home.path()).status, 0);
    fs::create_directories(cache.path() + "/quintroce");
    fs::permissions(cache.path() + "/quintroce", fs::perms::owner_all);
    for (const char* file : {"advisor-table", "advisor-row-means"})
        fs::copy_file(shared + "/" + file, cache.path() + "/quintroce/" + file);
    setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
    // Ticks every 10 ms of the program's clock, eight games a tick: two by
    // 25 ms, the eighth and last at 80 ms.
    test::Run run = test::run_game("key s\ndump\nwait 25\ndump\nwait 100\ndump\nkey Escape\ndump\n", home.path(),
                                   {"--with-history"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> dumps = lines_of(run.out);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(control_text(dumps[0], kStatus), "Lost and luck: 0 of 60 games so far");
    EXPECT_EQ(control_text(dumps[1], kStatus), "Lost and luck: 16 of 60 games so far");
    EXPECT_EQ(control_text(dumps[2], kStatus), "") << "60 games in eight ticks";
    EXPECT_EQ(control_text(dumps[3], 0), "QuintroCE!") << "Escape closes it";
    // Derived once: the next opening finds them kept.
    EXPECT_TRUE(fs::exists(cache.path() + "/quintroce/advisor-derived-figures"));
    test::Run again = test::run_game("key s\ndump\n", home.path(), {"--with-history"});
    EXPECT_EQ(control_text(again.out, kStatus), "");
}

TEST(StatsDialog, TheAboutBoxOpensItAndIsThereAgainAfterIt) {
    test::TempDir home;
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run run = test::run_game("tap 1029\ntap 1040\ndump\ntap 1\ndump\n", home.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> dumps = lines_of(run.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(control_text(dumps[0], 0), "QuintroCE! Statistics");
    EXPECT_EQ(control_text(dumps[1], 0), "About QuintroCE");
}

TEST(StatsDialog, FitsTheScreenOfTheWebPageWhole) {
    test::TempDir home;
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run run = test::run_game("key s\ndump\n", home.path(), {"--screen", "204x270"});
    ASSERT_EQ(run.status, 0) << run.err;
    json::Value dump = json::parse(run.out);
    const json::Value* dialog = nullptr;
    for (const json::Value& w : dump["windows"].array())
        if (w["text"].string() == "QuintroCE! Statistics") dialog = &w;
    ASSERT_NE(dialog, nullptr);
    const json::Value& rect = (*dialog)["rect"];
    EXPECT_GE(rect[0].number(), 0);
    EXPECT_GE(rect[1].number(), 0);
    EXPECT_LE(rect[2].number(), 204);
    EXPECT_LE(rect[3].number(), 270);
}

}  // namespace
}  // namespace stats_test
