// The store and the sounds as the whole program shows them: what a start, a
// game end and an exit leave in the registry file, what the game loads from
// a file written by hand, and which sounds it then plays.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "program_runs.h"
#include "store_files.h"

namespace store_test {
namespace {

constexpr double kSync = 262148;   // SND_RESOURCE | SND_SYNC
constexpr double kAsync = 262149;  // SND_RESOURCE | SND_ASYNC

// One scratch home per test; the program's XDG_CONFIG_HOME is home/config.
class ProgramStore : public testing::Test {
protected:
    test::TempDir home;
    StoreFile file{home.path() + "/config"};
};

TEST_F(ProgramStore, FirstStartWritesNothingUntilTheExit) {
    // The script ends with the window open: the exit path never runs.
    ProgramRun open = run_script("dump\n", home.path());
    ASSERT_EQ(open.run.status, 0) << open.run.err;
    EXPECT_TRUE(open.last_dump()["store"].object().empty());
    EXPECT_FALSE(file.exists());

    ProgramRun closed = run_script("dump\nclose\n", home.path());
    ASSERT_EQ(closed.run.status, 0) << closed.run.err;
    EXPECT_TRUE(closed.last_dump()["store"].object().empty()) << "nothing is written while the game runs";
    EXPECT_EQ(file.read(), reg_file({"\"SoundOff\"=dword:00000000"})) << "SaveSoundOff creates the key at exit";

    ProgramRun next = run_script("dump\n", home.path());
    ASSERT_EQ(next.run.status, 0) << next.run.err;
    const json::Value& store = next.last_dump()["store"];
    ASSERT_EQ(store.object().size(), 1u);
    const json::Value* key = next.game_key();
    ASSERT_NE(key, nullptr);
    ASSERT_EQ(key->object().size(), 1u);
    EXPECT_EQ((*key)["SoundOff"].number(), 0);
}

TEST_F(ProgramStore, FirstFinishedGameCreatesTheStatistics) {
    // Upper 6 * 5 = 30, lower 8 * 2 + Chance 16 = 32: final score 62.
    ProgramRun run = run_script(whole_game(5, 2, "12346") + end_celebration() + "dump\n", home.path());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    const json::Value* key = run.game_key();
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->object().size(), 4u) << "SoundOff is written only at exit";
    EXPECT_EQ(run.stored("HighestLeftSide"), 30);
    EXPECT_EQ(run.stored("HighestRightSide"), 32);
    EXPECT_EQ(run.stored("GamesPlayed"), 1);
    EXPECT_EQ(run.stored("HighScore"), 62);
    ASSERT_EQ(run.sounds_named("HIGHSCORE").size(), 1u);
    EXPECT_EQ(run.sounds_named("HIGHSCORE")[0].flags, kSync);
    EXPECT_TRUE(run.sounds_named("GAMEOVER").empty());
}

TEST_F(ProgramStore, TheUpperBonusCountsOnTheLowerSide) {
    // Upper 6 * 11 = 66 earns the bonus of 50; lower 8 * 0 + 16 + 50 = 66.
    ProgramRun run = run_script(whole_game(11, 0, "12346") + end_celebration() + "dump\n", home.path());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.stored("HighestLeftSide"), 66);
    EXPECT_EQ(run.stored("HighestRightSide"), 66);
    EXPECT_EQ(run.stored("HighScore"), 132);
}

struct BestCase {
    const char* what;
    DWORD stored_best;
    int upper;  // final score 6 * upper + 16 (no bonus below 11)
    bool new_best;
};

void PrintTo(const BestCase& c, std::ostream* out) { *out << c.what; }

class LoadedHighScore : public ProgramStore, public testing::WithParamInterface<BestCase> {};

TEST_P(LoadedHighScore, DecidesTheSoundAtTheGameEnd) {
    const BestCase& c = GetParam();
    char line[64];
    std::snprintf(line, sizeof line, "\"HighScore\"=dword:%08x", static_cast<unsigned>(c.stored_best));
    file.write({line, "\"GamesPlayed\"=dword:00000009"});
    const int final_score = 6 * c.upper + 16;

    std::string script = whole_game(c.upper, 0, "12346");
    if (c.new_best) script += end_celebration();
    ProgramRun run = run_script(script + "dump\n", home.path());
    ASSERT_EQ(run.run.status, 0) << run.run.err;

    std::vector<LoggedSound> best = run.sounds_named("HIGHSCORE"), over = run.sounds_named("GAMEOVER");
    if (c.new_best) {
        ASSERT_EQ(best.size(), 1u);
        EXPECT_EQ(best[0].flags, kSync);
        EXPECT_TRUE(over.empty());
        EXPECT_EQ(run.stored("HighScore"), final_score);
    } else {
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(over[0].flags, kAsync);
        EXPECT_TRUE(best.empty());
        EXPECT_EQ(run.stored("HighScore"), c.stored_best);
    }
    if (!c.new_best) {
        EXPECT_EQ(run.sounds().back().name, "GAMEOVER");
    }
    EXPECT_EQ(run.stored("GamesPlayed"), 10);
}

// Final scores: upper 5 gives 46, upper 4 gives 40.
INSTANTIATE_TEST_SUITE_P(Scores, LoadedHighScore,
                         testing::Values(BestCase{"lower", 100, 4, false}, BestCase{"equal", 46, 5, false},
                                         BestCase{"one_above", 45, 5, true}, BestCase{"after_a_clear", 0, 4, true},
                                         // Stored as an unsigned DWORD: the top bit makes it large.
                                         BestCase{"top_bit", 0x80000000, 5, false},
                                         BestCase{"all_ones", 0xFFFFFFFF, 5, false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct MuteCase {
    const char* what;
    const char* stored;   // the "SoundOff" line as written by hand
    const char* at_exit;  // the "SoundOff" line the exit writes
};

void PrintTo(const MuteCase& c, std::ostream* out) { *out << c.what; }

class StoredMute : public ProgramStore, public testing::WithParamInterface<MuteCase> {};

TEST_P(StoredMute, SilencesEverySoundAndIsWrittenBackUnchanged) {
    file.write({GetParam().stored, "\"HighScore\"=dword:00000064"});
    // The opening roll and the game end: neither may call PlaySoundW.
    ProgramRun run = run_script(whole_game(2, 0, "66666") + "dump\nclose\n", home.path());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_TRUE(run.last_dump()["sounds"].array().empty());
    EXPECT_EQ(run.stored("GamesPlayed"), 1) << "the game did end";
    std::string contents = file.read();
    EXPECT_NE(contents.find(GetParam().at_exit), std::string::npos) << contents;
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredMute,
    testing::Values(MuteCase{"one", "\"SoundOff\"=dword:00000001", "\"SoundOff\"=dword:00000001"},
                    MuteCase{"two", "\"SoundOff\"=dword:00000002", "\"SoundOff\"=dword:00000002"},
                    MuteCase{"all_ones", "\"SoundOff\"=dword:ffffffff", "\"SoundOff\"=dword:ffffffff"},
                    // A short value of another type is read byte for byte and
                    // comes back as the DWORD it stood for.
                    MuteCase{"binary_two_bytes", "\"SoundOff\"=hex:02,00", "\"SoundOff\"=dword:00000002"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ProgramStore, AnUnreadableMuteSettingMeansSoundOn) {
    file.write({"\"SoundOff\"=hex:01,00,00,00,00"});
    ProgramRun run = run_script("tap 1025\ndump\nclose\n", home.path());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_FALSE(run.sounds_named("DiceRoll").empty());
    EXPECT_NE(file.read().find("\"SoundOff\"=dword:00000000"), std::string::npos) << file.read();
}

TEST_F(ProgramStore, ClearInTheHallOfFameZeroesOnlyTheBestScore) {
    file.write({"\"HighScore\"=dword:00000064", "\"GamesPlayed\"=dword:00000003", "\"HighestLeftSide\"=dword:00000020",
                "\"HighestRightSide\"=dword:00000030"});
    // About (1029), its Hall of Fame button (IDCANCEL), then Clear (1034).
    ProgramRun run = run_script("tap 1029\ntap 2\ntap 1034\ndump\n", home.path());
    ASSERT_EQ(run.run.status, 0) << run.run.err;
    EXPECT_EQ(run.stored("HighScore"), 0) << "stored as 0, not removed";
    EXPECT_EQ(run.stored("GamesPlayed"), 3);
    EXPECT_EQ(run.stored("HighestLeftSide"), 32);
    EXPECT_EQ(run.stored("HighestRightSide"), 48);
}

TEST_F(ProgramStore, TheGameGoesOnWhenNothingCanBeWritten) {
    std::filesystem::create_directories(file.config_home);
    std::ofstream(file.dir()) << "not a directory";
    // Two games: the first best score cannot be stored but is kept for the
    // rest of the run, so the second, lower game only ends.
    const std::string script = whole_game(5, 2, "12346") + end_celebration() + "dump\n" + whole_game(4, 2, "12346") +
                               "dump\nclose\n";
    ProgramRun run = run_script(script, home.path());
    EXPECT_EQ(run.run.status, 0) << run.run.err;
    ASSERT_EQ(run.dumps.size(), 2u);
    EXPECT_TRUE(run.dumps[0]["store"].object().empty());
    EXPECT_TRUE(run.last_dump()["store"].object().empty());
    EXPECT_EQ(run.sounds_named("HIGHSCORE").size(), 1u);
    EXPECT_EQ(run.sounds_named("GAMEOVER").size(), 1u);
    EXPECT_EQ(run.sounds().back().name, "GAMEOVER");

    std::ifstream in(file.dir());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "not a directory");
}

// Every save of a run fails the same way: the game plays on, exits 0, and
// says it once.
TEST_F(ProgramStore, AFailedSaveIsSaidOnceOnStandardError) {
    std::filesystem::create_directories(file.config_home);
    std::ofstream(file.dir()) << "not a directory";
    ProgramRun run = run_script(whole_game(5, 2, "12346") + end_celebration() + whole_game(4, 2, "12346") + "close\n",
                                home.path());
    EXPECT_EQ(run.run.status, 0);
    const std::string message = "quintroce: cannot save settings to " + file.path() + ": " + file.dir() +
                                " is not a directory\n";
    EXPECT_EQ(run.run.err, message);
}

}  // namespace
}  // namespace store_test
