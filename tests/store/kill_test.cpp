// The store survives a game killed at any moment: scripted games, each
// ending with saves, are killed with SIGKILL at random points of their run,
// and after every kill the registry file is a whole file as the game writes
// it, either the one before or one written since.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "program_runs.h"
#include "registry/reg_format.h"
#include "store_files.h"

namespace store_test {
namespace {

constexpr int kKills = 40;
constexpr int kGamesPerRun = 12;

// Starts the game on `script_path`; its output goes nowhere.
pid_t start_game(const std::string& script_path, const std::string& home, unsigned seed) {
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        std::string exe = QUINTROCE_EXECUTABLE, seed_text = std::to_string(seed);
        execl(exe.c_str(), exe.c_str(), "--headless", "--seed", seed_text.c_str(), "--script", script_path.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The file as the registry writes it: it parses clean and writes out the same.
bool whole(const std::string& bytes) {
    win::registry::ParsedFile parsed = win::registry::parse_reg(bytes);
    return !parsed.damaged && win::registry::format_reg(parsed.hive) == bytes;
}

// GamesPlayed as the file holds it.
std::optional<DWORD> games_played(const std::string& bytes) {
    win::registry::ParsedFile parsed = win::registry::parse_reg(bytes);
    const win::registry::Key* key = parsed.hive.find(kGameKey);
    const win::registry::Value* value = key ? key->find(u"GamesPlayed") : nullptr;
    if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
    return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 |
                              static_cast<DWORD>(value->data[3]) << 24);
}

TEST(KilledGames, LeaveTheOldOrTheNewWholeStore) {
    test::TempDir home;
    StoreFile file{home.path() + "/config"};
    mkdir(file.config_home.c_str(), 0700);
    mkdir((home.path() + "/runtime").c_str(), 0700);
    // Games with falling scores, so only the first celebrates; each end
    // saves the three statistics, the first the best score too.
    std::string script;
    for (int game = 0; game < kGamesPerRun; ++game)
        script += whole_game(12 - game % 10, 2, "12346") + (game == 0 ? end_celebration() : "");
    script += "close\n";
    const std::string script_path = home.path() + "/games.script";
    std::ofstream(script_path) << script;

    // Whole runs say how long a run takes here (the quickest of three); the
    // kills fall anywhere inside that span (the moment of a kill is what is
    // random, so it is taken from the real clock).
    std::chrono::steady_clock::duration run_time{};
    int status = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        pid_t pid = start_game(script_path, home.path(), 1);
        waitpid(pid, &status, 0);
        auto took = std::chrono::steady_clock::now() - start;
        if (run == 0 || took < run_time) run_time = took;
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_TRUE(file.exists());
    std::optional<DWORD> games = games_played(file.read());
    ASSERT_EQ(games, static_cast<DWORD>(3 * kGamesPerRun));

    std::mt19937 random(2004);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(run_time).count();
    std::uniform_int_distribution<long long> moment(0, span);
    int killed_while_running = 0, changed = 0;
    for (int kill_number = 0; kill_number < kKills; ++kill_number) {
        const std::string before = file.read();
        pid_t pid = start_game(script_path, home.path(), 100 + kill_number);
        usleep(static_cast<useconds_t>(moment(random)));
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++killed_while_running;

        const std::string after = file.read();
        ASSERT_TRUE(whole(after)) << "kill " << kill_number << " left:\n" << after;
        std::optional<DWORD> now = games_played(after);
        ASSERT_TRUE(now.has_value());
        EXPECT_GE(*now, *games) << "kill " << kill_number << ": a count went back";
        EXPECT_LE(*now, *games + kGamesPerRun);
        if (after != before) ++changed;
        if (after == before) {
            EXPECT_EQ(*now, *games);
        }
        games = now;
    }
    // The kills did hit running games, and games that had saved.
    EXPECT_GT(killed_while_running, 0);
    EXPECT_GT(changed, 0);
    std::printf("# %d kills, %d of a running game, %d after some saves; a run takes %lld us\n", kKills,
                killed_while_running, changed, static_cast<long long>(span));

    // Nothing was kept aside as damaged, and a next run goes on counting.
    for (auto& entry : std::filesystem::directory_iterator(file.dir()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    pid_t last = start_game(script_path, home.path(), 7);
    waitpid(last, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(games_played(file.read()), *games + kGamesPerRun);
}

}  // namespace
}  // namespace store_test
