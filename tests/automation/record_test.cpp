// --record: a run's input written as a script that replays it. On the
// headless host the replay ends exactly where the recorded run ended: the
// same windows, sounds (with their times) and store.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_scripts.h"
#include "support/json_reader.h"
#include "process.h"
#include "scripted_program.h"

namespace {

using scripted::Directory;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// The start of a game, with input in the middle of a roll, a visit to the
// About box, a drag and keys.
const std::string kOpening =
    "tap 1025\n"
    "tap 1001\n"
    "tap 1003\n"
    "tap 1005\n"
    "wait 1000\n"
    "tap 1002\n"  // while the picked dice roll
    "wait 2000\n"
    "tap 1029\n"
    "settext 1033 Hello\\tworld \\\\ again\n"
    "tap 1033\n"
    "key End\n"
    "type ab c\n"
    "tap 1\n"
    "down 30 200\n"
    "move 40 210\n"
    "up 40 210\n"
    "key 2\n"
    "key Down\n";

process::Result play(const std::vector<std::string>& args, const Directory& home) {
    return process::run(args, "", home.path());
}

// Runs `script` recorded, then the recording with a dump added, each in a
// home of its own; returns the two final dumps and the recording.
struct RecordedRun {
    process::Result original, replay;
    std::string recording, original_dump, replay_dump;
};

RecordedRun record_and_replay(const std::string& script, const Directory& dir) {
    Directory first_home, second_home;
    const auto script_file = dir / "game.txt", recording = dir / "recording.txt";
    std::ofstream(script_file) << script << "dump " << (dir / "original.json").string() << "\n";
    RecordedRun run;
    run.original = play({"--headless", "--seed", "9", "--script", script_file.string(), "--record", recording.string()},
                        first_home);
    run.recording = process::slurp(recording);
    const auto replay_file = dir / "replay.txt";
    std::ofstream(replay_file) << run.recording << "dump " << (dir / "replay.json").string() << "\n";
    run.replay = play({"--headless", "--seed", "9", "--script", replay_file.string()}, second_home);
    run.original_dump = process::slurp(dir / "original.json");
    run.replay_dump = process::slurp(dir / "replay.json");
    return run;
}

TEST(Record, AReplayEndsInTheSameStateAsTheRecordedRun) {
    Directory dir;
    RecordedRun run = record_and_replay(kOpening + "tap 1008\ntap 1005\n", dir);
    ASSERT_EQ(run.original.status, 0) << run.original.err;
    ASSERT_EQ(run.replay.status, 0) << run.replay.err;
    ASSERT_FALSE(run.original_dump.empty());
    EXPECT_EQ(run.replay_dump, run.original_dump);
}

// The celebration runs until a tap: the replay's tap comes after as many
// frames, so the bounces sound at the same times and the sheet is the same.
TEST(Record, AReplayStopsTheCelebrationAtTheSameFrame) {
    Directory dir;
    // The game ends about 15 s in; the tap comes while the dice bounce.
    RecordedRun run = record_and_replay(test::whole_game() + "wait 40000\nclick 120 300\n", dir);
    ASSERT_EQ(run.original.status, 0) << run.original.err;
    ASSERT_EQ(run.replay.status, 0) << run.replay.err;
    json::Value original = json::parse(run.original_dump);
    size_t bounces = 0;
    for (const json::Value& sound : original["sounds"].array())
        if (sound["name"].string().find("Bounce") != std::string::npos) ++bounces;
    ASSERT_GT(bounces, 3u) << "the tap must come during the celebration";
    EXPECT_EQ(run.replay_dump, run.original_dump);
}

// What the recording holds: the command that replays it, each input as a
// line that gives exactly that input (a tap as the click it made), the
// script's settext as it stood, and a wait where input came mid-roll.
TEST(Record, TheRecordingIsAScriptOfTheInput) {
    Directory dir;
    RecordedRun run = record_and_replay(kOpening, dir);
    ASSERT_EQ(run.original.status, 0) << run.original.err;
    std::vector<std::string> lines = lines_of(run.recording);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("# Replay: quintroce --headless --seed 9 --utc-start "
                                                      "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ --script " +
                                                      (dir / "recording.txt").string())))
        << lines[0];
    for (const char* line : {"settext 1033 Hello\\tworld \\\\ again", "key End", "type ab c", "down 30 200",
                                    "move 40 210", "up 40 210", "key 2", "key Down"})
        EXPECT_TRUE(has_line(lines, line)) << line << " in\n" << run.recording;
    size_t clicks = 0, waits = 0;
    for (const std::string& line : lines) {
        EXPECT_NE(line.rfind("tap ", 0), 0u) << line;
        clicks += line.rfind("click ", 0) == 0;
        waits += line.rfind("wait ", 0) == 0;
    }
    EXPECT_EQ(clicks, 8u);  // the eight taps
    EXPECT_GE(waits, 1u);
    EXPECT_EQ(run.replay_dump, run.original_dump);
}

// A run that ends by closing: the replay closes too and runs the exit path,
// storing the same settings.
TEST(Record, ACloseIsRecordedAndTheReplayStoresTheSame) {
    Directory dir, first_home, second_home;
    const auto script = dir / "game.txt", recording = dir / "recording.txt";
    std::ofstream(script) << "tap 1025\ntap 1029\ntap 1038\ntap 1\nclose\n";
    auto original = play({"--headless", "--seed", "4", "--script", script.string(), "--record", recording.string()},
                         first_home);
    ASSERT_EQ(original.status, 0) << original.err;
    std::vector<std::string> lines = lines_of(process::slurp(recording));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "close");
    auto replay = play({"--headless", "--seed", "4", "--script", recording.string()}, second_home);
    ASSERT_EQ(replay.status, 0) << replay.err;
    const std::string stored = process::slurp(first_home / "quintroce" / "registry.reg");
    EXPECT_NE(stored.find("\"SoundOff\"=dword:00000001"), std::string::npos) << stored;
    EXPECT_EQ(process::slurp(second_home / "quintroce" / "registry.reg"), stored);
}

// Without --seed the system's seed is used, and the recording names it: the
// command of its first line replays the same dice.
TEST(Record, WithoutASeedTheFirstLineNamesTheOneUsed) {
    Directory dir, first_home, second_home;
    const auto script = dir / "game.txt", recording = dir / "recording.txt";
    std::ofstream(script) << "tap 1025\ntap 1001\ntap 1005\ndump " << (dir / "original.json").string() << "\n";
    auto original = play({"--headless", "--script", script.string(), "--record", recording.string()}, first_home);
    ASSERT_EQ(original.status, 0) << original.err;

    std::string text = process::slurp(recording);
    const std::string prefix = "# Replay: quintroce ";
    ASSERT_EQ(text.rfind(prefix, 0), 0u) << text;
    std::vector<std::string> args;
    std::istringstream command(text.substr(prefix.size(), text.find('\n') - prefix.size()));
    for (std::string word; command >> word;) args.push_back(word);
    ASSERT_EQ(args.size(), 7u) << text;
    EXPECT_EQ(args[3], "--utc-start");
    EXPECT_EQ(args[1], "--seed");
    EXPECT_EQ(args[1 + 1].find_first_not_of("0123456789"), std::string::npos) << args[2];

    std::ofstream(recording, std::ios::app) << "dump " << (dir / "replay.json").string() << "\n";
    auto replay = play(args, second_home);
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(process::slurp(dir / "replay.json"), process::slurp(dir / "original.json"));
}

TEST(Record, ARecordingThatCannotBeWrittenEndsTheStartWithStatus2) {
    Directory dir, home;
    auto result = play({"--headless", "--record", (dir / "no" / "such" / "dir.txt").string()}, home);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.rfind("quintroce: cannot write the recording ", 0), 0u) << result.err;
}

// Only a regular file, or a new one, becomes a recording; anything else is
// refused before the window, without waiting for it.
TEST(Record, OnlyARegularFileOrANewPathIsWritten) {
    Directory dir, home;
    const std::string unread = (dir / "unread-fifo").string(), read = (dir / "read-fifo").string();
    ASSERT_EQ(mkfifo(unread.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(read.c_str(), 0600), 0);
    int reader = open(read.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // someone at the other end
    ASSERT_GE(reader, 0);
    struct Refused {
        std::string path, reason;
    };
    for (const Refused& refused : {Refused{"/dev/full", "not a regular file"}, Refused{read, "not a regular file"},
                                   Refused{dir.path().string(), "Is a directory"},
                                   Refused{unread, "not a regular file"}}) {
        auto result = play({"--headless", "--script", "-", "--record", refused.path}, home);
        EXPECT_EQ(result.status, 2) << refused.path;
        EXPECT_EQ(result.err, "quintroce: cannot write the recording to " + refused.path + ": " + refused.reason + "\n");
    }
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
    close(reader);

    // A file that is there already is replaced whole.
    const auto old = dir / "old.txt";
    std::ofstream(old) << std::string(5000, '#') << "\n";
    auto result = play({"--headless", "--seed", "4", "--utc-start", "2026-05-01T08:09:10Z", "--script", "-", "--record",
                        old.string()},
                       home);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(process::slurp(old),
              "# Replay: quintroce --headless --seed 4 --utc-start 2026-05-01T08:09:10Z --script " + old.string() + "\n");
}

// As on a disk that fills up during the run: the file may grow to 4096
// bytes, and the writes after that fail.
TEST(Record, AWriteThatFailsIsSaidOnceAndTheRunEndsWithStatus2) {
    Directory dir, home;
    const auto recording = dir / "recording.txt", script = dir / "clicks.txt";
    {
        std::ofstream clicks(script);
        for (int i = 0; i < 1000; ++i) clicks << "click 5 5\n";
    }
    const std::vector<std::string> args = {"--headless", "--seed", "4", "--script", script.string(), "--record",
                                           recording.string()};
    auto result = play(args, home);
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string whole = process::slurp(recording);
    ASSERT_GT(whole.size(), 4096u);

    rlimit unlimited{}, limited{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    limited = {4096, unlimited.rlim_max};
    auto previous = signal(SIGXFSZ, SIG_IGN);  // the run inherits both: a write beyond fails with EFBIG
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    result = play(args, home);
    setrlimit(RLIMIT_FSIZE, &unlimited);
    signal(SIGXFSZ, previous);

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quintroce: cannot write the recording to " + recording.string() + ": " +
                              std::strerror(EFBIG) + "\n");
    const std::string written = process::slurp(recording);
    EXPECT_EQ(written, whole.substr(0, 4096));
}

}  // namespace
