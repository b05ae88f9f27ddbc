// The game in progress kept across runs of the real program: written at the
// end of a run (here SIGTERM), shown as it was and removed at the next
// start, with the same rolls to come; a damaged value ignored once; runs of
// tests and scripts untouched unless they ask.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store_files.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace store_test {
namespace {

const std::string kKeptValue = "\"GameInProgress\"=";

// What a player sees of the game: every control's text, check and place.
std::string screen_of(const json::Value& dump) {
    std::string seen;
    std::vector<const json::Value*> todo{&dump["windows"][0]};
    while (!todo.empty()) {
        const json::Value* w = todo.back();
        todo.pop_back();
        const json::Object& o = w->object();
        seen += std::to_string(static_cast<int>((*w)["id"].number())) + " '" + (*w)["text"].string() + "'";
        if (o.count("check")) seen += " check " + std::to_string(static_cast<int>((*w)["check"].number()));
        seen += (*w)["visible"].boolean() ? " shown" : " hidden";
        seen += (*w)["enabled"].boolean() ? " enabled" : " disabled";
        const json::Array& rect = (*w)["rect"].array();
        for (const json::Value& r : rect) seen += " " + std::to_string(static_cast<int>(r.number()));
        seen += "\n";
        if (o.count("children"))
            for (const json::Value& c : (*w)["children"].array()) todo.push_back(&c);
    }
    return seen;
}

std::vector<json::Value> dumps_in(const std::string& out) {
    std::vector<json::Value> dumps;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos) end = out.size();
        if (out[at] == '{') dumps.push_back(json::parse(out.substr(at, end - at)));
        at = end + 1;
    }
    return dumps;
}

std::string dice_of(const json::Value& dump) {
    std::string faces;
    for (const json::Value& c : dump["windows"][0]["children"].array()) {
        int id = static_cast<int>(c["id"].number());
        if (id >= 1000 && id <= 1004) faces += c["text"].string();
    }
    return faces;
}

// Starts the game headless on a script that ends with a long `hold`, reads
// standard output up to its first dump, sends SIGTERM and waits for the end.
struct Terminated {
    int status = -1;
    std::string dump;
};

Terminated run_and_terminate(const std::string& script, const std::string& home, const std::string& seed) {
    const std::string script_path = home + "/terminated.script";
    { FILE* f = fopen(script_path.c_str(), "w"); fputs(script.c_str(), f); fclose(f); }
    int out[2];
    if (pipe(out)) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home + "/runtime").c_str(), 1);
        std::string exe = QUINTROCE_EXECUTABLE;
        execl(exe.c_str(), exe.c_str(), "--headless", "--with-history", "--seed", seed.c_str(), "--script",
              script_path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    Terminated result;
    char c;
    // The dump's line end says the program has carried the script out up to
    // the hold, where it now idles.
    while (read(out[0], &c, 1) == 1 && c != '\n') result.dump += c;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
    return result;
}

class GameInProgress : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir((home.path() + "/config").c_str(), 0700);
        mkdir((home.path() + "/runtime").c_str(), 0700);
        file.config_home = home.path() + "/config";
    }
    test::TempDir home;
    StoreFile file;
};

// New game, two dice picked and rolled, One Pair scored; in the next turn a
// die picked, and Two Pair's score shown, not yet made.
const std::string kBeforeTentative = "tap 1025\ntap 1001\ntap 1003\ntap 1005\ntap 1013\ntap 1005\ntap 1004\n";
const std::string kMoves = kBeforeTentative + "tap 1014\n";
// Then a second die picked (which takes the tentative score back) and rolled.
const std::string kNextRoll = "tap 1002\ntap 1005\ndump\n";

TEST_F(GameInProgress, AGameTerminatedAndStartedAgainGoesOnWithTheSameNextRoll) {
    // The same moves in one run, and the roll that comes next.
    test::TempDir once;
    test::Run whole = test::run_game(kMoves + "dump\n" + kNextRoll, once.path(), {}, 5);
    ASSERT_EQ(whole.status, 0) << whole.err;
    std::vector<json::Value> expected = dumps_in(whole.out);
    ASSERT_EQ(expected.size(), 2u);

    Terminated first = run_and_terminate(kMoves + "dump\nhold 60000\n", home.path(), "5");
    ASSERT_EQ(first.status, 0);
    ASSERT_NE(file.read().find(kKeptValue), std::string::npos) << file.read();

    // Another seed: the rolls to come are the kept game's, not the new seed's.
    test::Run again = test::run_game("dump\n" + kNextRoll, home.path(), {"--with-history"}, 78);
    ASSERT_EQ(again.status, 0) << again.err;
    std::vector<json::Value> seen = dumps_in(again.out);
    ASSERT_EQ(seen.size(), 2u);
    // Shown as it was, without the tentative score.
    test::TempDir other;
    test::Run dropped = test::run_game(kBeforeTentative + "dump\n", other.path(), {}, 5);
    std::vector<json::Value> without_tentative = dumps_in(dropped.out);
    ASSERT_EQ(without_tentative.size(), 1u);
    std::string shown = screen_of(seen[0]);
    EXPECT_EQ(shown, screen_of(without_tentative[0]));
    EXPECT_NE(shown.find("1014 'Two Pair'"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1013 'One Pair\t"), std::string::npos) << "the score made for good stays: " << shown;
    EXPECT_NE(shown.find("1005 'Roll 2'"), std::string::npos) << shown;
    EXPECT_EQ(dice_of(seen[0]), dice_of(json::parse(first.dump)));
    EXPECT_EQ(dice_of(seen[1]), dice_of(expected[1])) << "the next roll";
    EXPECT_EQ(screen_of(seen[1]), screen_of(expected[1]));
    EXPECT_EQ(seen[0]["store"].object().begin()->second.object().count("GameInProgress"), 0u)
        << "removed once shown";
    EXPECT_EQ(again.err, "");
}

TEST_F(GameInProgress, ADamagedOrForeignValueIsIgnoredOnceAndTheGameStartsFresh) {
    const char* cases[] = {
        "\"GameInProgress\"=\"G1;garbage\"",
        "\"GameInProgress\"=\"G2;1;12345;00000;,,,,,,,,,,,,,,;00000001.00000002.00000003.00000004;12345\"",
        // Dice that the record does not end with.
        "\"GameInProgress\"=\"G1;1;12345;00000;,,,,,,,,,,,,,,;00000001.00000002.00000003.00000004;12346\"",
        // A score in a row the record never chose.
        "\"GameInProgress\"=\"G1;1;12345;00000;3,,,,,,,,,,,,,,;00000001.00000002.00000003.00000004;12345\"",
        // A random state the generator cannot have.
        "\"GameInProgress\"=\"G1;1;12345;00000;,,,,,,,,,,,,,,;00000000.00000000.00000000.00000000;12345\"",
        "\"GameInProgress\"=dword:00000001",
    };
    test::TempDir fresh_home;
    test::Run fresh = test::run_game("dump\n", fresh_home.path(), {}, 3);
    ASSERT_EQ(fresh.status, 0);
    for (const char* value : cases) {
        file.write({value});
        test::Run run = test::run_game("dump\nkey Escape\n", home.path(), {"--with-history"}, 3);
        EXPECT_EQ(run.err,
                  "quintroce: the game in progress kept in the store is damaged or of another version; starting a "
                  "new game\n")
            << value;
        std::vector<json::Value> dumps = dumps_in(run.out);
        ASSERT_EQ(dumps.size(), 1u) << value;
        EXPECT_EQ(screen_of(dumps[0]), screen_of(dumps_in(fresh.out)[0])) << value;
        EXPECT_EQ(file.read().find(kKeptValue), std::string::npos) << value;

        // Said once: the next start has nothing to say.
        test::Run next = test::run_game("dump\n", home.path(), {"--with-history"}, 3);
        EXPECT_EQ(next.err, "") << value;
    }
}

TEST_F(GameInProgress, RunsOfScriptsKeepNothingUnlessTheyAsk) {
    const std::string kept =
        "\"GameInProgress\"=\"G1;1;12345;00000;,,,,,,,,,,,,,,;00000001.00000002.00000003.00000004;12345\"";
    file.write({kept});
    test::Run run = test::run_game("dump\ntap 1025\ntap 1006\ntap 1005\nkey Escape\n", home.path(), {}, 3);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(file.read().find(kept), std::string::npos) << "neither read nor replaced: " << file.read();
    EXPECT_EQ(dice_of(dumps_in(run.out)[0]), "12346") << "the template's dice, not the kept game's";

    // With --with-history the kept game shows, and its end keeps it again.
    test::Run asked = test::run_game("dump\nkey Escape\n", home.path(), {"--with-history"}, 3);
    std::vector<json::Value> dumps = dumps_in(asked.out);
    ASSERT_EQ(dumps.size(), 1u) << asked.err;
    EXPECT_EQ(dice_of(dumps[0]), "12345");
    EXPECT_NE(file.read().find(kept), std::string::npos) << file.read();
}

// The screen a kept game comes back to is the one it was left on: the Play
// caption too, which a roll works out before its count moves on.
TEST_F(GameInProgress, TheGameComesBackAsItWasLeft) {
    const struct {
        const char* what;
        const char* moves;
    } cases[] = {
        {"a new game", "tap 1025\n"},
        {"a second roll", "tap 1025\ntap 1000\ntap 1005\n"},
        {"the third roll", "tap 1025\ntap 1000\ntap 1005\ntap 1001\ntap 1005\n"},
        {"a die picked after a roll", "tap 1025\ntap 1000\ntap 1005\ntap 1002\n"},
        {"a turn after a score", "tap 1025\ntap 1013\ntap 1005\n"},
    };
    for (const auto& c : cases) {
        test::TempDir run_home;
        mkdir((run_home.path() + "/config").c_str(), 0700);
        mkdir((run_home.path() + "/runtime").c_str(), 0700);
        test::Run left = test::run_game(std::string(c.moves) + "dump\nclose\n", run_home.path(), {"--with-history"}, 9);
        test::Run back = test::run_game("dump\n", run_home.path(), {"--with-history"}, 10);
        ASSERT_EQ(left.status, 0) << c.what << ": " << left.err;
        ASSERT_EQ(back.status, 0) << c.what << ": " << back.err;
        std::vector<json::Value> before = dumps_in(left.out), after = dumps_in(back.out);
        ASSERT_EQ(before.size(), 1u) << c.what;
        ASSERT_EQ(after.size(), 1u) << c.what;
        EXPECT_EQ(screen_of(after[0]), screen_of(before[0])) << c.what;
    }
}

}  // namespace
}  // namespace store_test
