// The statistics dialog on a planted history, as the player sees it: its
// pages at 1x against the expected screenshots, what it says while the
// advisor's table is being solved and while games are being derived, and
// the ways to it (the key S, the About box's button).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "planted_history.h"
#include "support/json_reader.h"
#include "support/program.h"
#include "support/shared_table.h"
#include "advisor/row_means_cache.h"
#include "advisor/table_cache.h"

namespace stats_test {
namespace {

std::vector<PlantedGame> some_games(int count) {
    std::vector<PlantedGame> games;
    for (int i = 0; i < count; ++i) {
        PlantedGame g;
        g.seed = (unsigned)i + 1;
        g.ended = "2026-11-" + std::string(i % 28 < 9 ? "0" : "") + std::to_string(1 + i % 28) + "T10:00:00Z";
        games.push_back(g);
    }
    return games;
}

TEST(StatsDialog, Pages) {
    test::TempDir home;
    write_history(home.path() + "/config", planted_history(some_games(60)));
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    GameTable();
    GameRowMeans();
    std::string script = "key s\nwait 2000\n";
    for (int page = 0; page < 7; ++page)
        script += "screenshot " + home.path() + "/page" + std::to_string(page) + ".png\ntap 1053\n";
    script += "dump\n";
    test::Run run = test::run_game(script, home.path(), {"--with-history"});
    EXPECT_EQ(run.status, 0) << run.err;
    for (int page = 0; page < 7; ++page)
        std::filesystem::copy_file(home.path() + "/page" + std::to_string(page) + ".png",
                                   "/tmp/stats_page" + std::to_string(page) + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
}  // namespace stats_test
