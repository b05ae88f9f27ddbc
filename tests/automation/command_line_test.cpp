// The executable's command line and its script checks, which all happen
// before anything of the program runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/script.h"
#include "support/json_reader.h"
#include "support/program.h"
#include "process.h"
#include "scripted_program.h"

namespace {

using scripted::Directory;

// Both the help test and BadArguments match this text as a prefix of the output, up to and
// including its newline, so a change to the options must be made here too.
const std::string kUsageLine =
    "usage: quintroce [--headless] [--seed N] [--screen WxH] [--scale N] [--script FILE|-] [--record FILE]\n";

TEST(CommandLine, HelpPrintsTheUsageToStandardOutput) {
    Directory dir;
    auto result = process::run({"--help"}, "", dir.path());
    EXPECT_EQ(result.status, 0);
    // A reverse search that starts at position 0 can match only there, so this asks whether the
    // output begins with the usage line. Whatever help follows it is left open.
    EXPECT_EQ(result.out.rfind(kUsageLine, 0), 0u) << result.out;
    EXPECT_EQ(result.err, "");
}

TEST(CommandLine, VersionPrintsTheVersion) {
    Directory dir;
    auto result = process::run({"--version"}, "", dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "quintroce 1.04\n");
}

// One command line that must be refused. The reason is stored without the "quintroce: " in front
// and the newline behind, which the test adds.
struct BadArgumentCase {
    std::vector<std::string> args;
    std::string reason;  // the first line on standard error
};

class BadArguments : public testing::TestWithParam<BadArgumentCase> {};

// Like GNU tools: first what is wrong, then the usage, and exit 2.
TEST_P(BadArguments, SayWhatIsWrongThenPrintTheUsageAndExit2) {
    Directory dir;
    auto result = process::run(GetParam().args, "", dir.path());
    EXPECT_EQ(result.status, 2);
    // For {"--bogus"} the error output must begin with "quintroce: unknown option '--bogus'", a
    // newline and then the usage line. Only text after the usage is free.
    EXPECT_EQ(result.err.rfind("quintroce: " + GetParam().reason + "\n" + kUsageLine, 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
}

// The upper bound is 2^64 - 1, the largest value of an unsigned 64-bit integer.
const std::string kSeedValues = "a whole number from 0 to 18446744073709551615";
const std::string kScreenValues = "WIDTHxHEIGHT, each from 16 to 4096";

// The cases cover both ways to give a value, "--seed x" and "--seed=12a", and a number followed by
// other characters, which must fail as a whole. For "--bogus=3" the message names the option
// without its value. The last two show that --help and --version don't end the parsing: a bad
// argument after them still wins, with exit 2 instead of their output.
INSTANTIATE_TEST_SUITE_P(
    All, BadArguments,
    testing::Values(
        BadArgumentCase{{"--bogus"}, "unknown option '--bogus'"}, BadArgumentCase{{"-h"}, "unknown option '-h'"},
        BadArgumentCase{{"--bogus=3"}, "unknown option '--bogus'"},
        BadArgumentCase{{"game.txt"}, "unexpected argument 'game.txt'"},
        BadArgumentCase{{"--headless", "--seed"}, "option '--seed' needs a value"},
        BadArgumentCase{{"--seed", "x"}, "bad value 'x' for --seed: " + kSeedValues},
        BadArgumentCase{{"--seed", "-1"}, "bad value '-1' for --seed: " + kSeedValues},
        BadArgumentCase{{"--seed=12a"}, "bad value '12a' for --seed: " + kSeedValues},
        BadArgumentCase{{"--screen", "240"}, "bad value '240' for --screen: " + kScreenValues},
        BadArgumentCase{{"--screen", "0x320"}, "bad value '0x320' for --screen: " + kScreenValues},
        BadArgumentCase{{"--screen", "240x"}, "bad value '240x' for --screen: " + kScreenValues},
        BadArgumentCase{{"--screen", "240x320x2"}, "bad value '240x320x2' for --screen: " + kScreenValues},
        BadArgumentCase{{"--scale", "0"}, "bad value '0' for --scale: a whole number from 1 to 16"},
        BadArgumentCase{{"--scale", "two"}, "bad value 'two' for --scale: a whole number from 1 to 16"},
        BadArgumentCase{{"--script"}, "option '--script' needs a value"},
        BadArgumentCase{{"--record="}, "bad value '' for --record: a file name"},
        BadArgumentCase{{"--headless=yes"}, "option '--headless' takes no value"},
        BadArgumentCase{{"--version=2"}, "option '--version' takes no value"},
        BadArgumentCase{{"--script", "a.txt", "--review", "b.txt"}, "--script and --review cannot be used together"},
        BadArgumentCase{{"--help", "--bogus"}, "unknown option '--bogus'"},
        BadArgumentCase{{"--version", "extra"}, "unexpected argument 'extra'"}));

// A bad line is found before anything runs: the dump on the line before it
// is never written.
TEST(CommandLine, AScriptLineThatDoesNotParseIsReportedWithItsNumber) {
    Directory dir;
    const std::string script = "dump " + (dir / "first.json").string() + "\n# comment\n\njump 3 4\n";
    auto result = process::run({"--headless", "--script", "-"}, script, dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quintroce: script line 4: unknown command 'jump'\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "first.json"));
}

TEST(CommandLine, AMissingScriptFileIsReported) {
    Directory dir;
    auto result = process::run({"--headless", "--script=" + (dir / "none.txt").string()}, "", dir.path());
    EXPECT_EQ(result.status, 2);
    // Only the start of the message is checked here, not the path or the system's reason after it.
    EXPECT_NE(result.err.find("quintroce: cannot read script"), std::string::npos) << result.err;
}

TEST(CommandLine, ADirectoryIsNoScript) {
    Directory dir;
    // On Linux a directory can be opened for reading and fails only when it is read, so a
    // successful open is not enough to accept a script.
    auto result = process::run({"--headless", "--script", dir.path().string()}, "", dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("quintroce: cannot read script"), std::string::npos) << result.err;
}

TEST(CommandLine, ADeviceIsNoScript) {
    Directory dir;
    // One device never ends and the other is empty at once. Both must give the same message, so
    // the refusal can't depend on what reading them yields.
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        auto result = process::run({"--headless", "--script", device}, "", dir.path());
        EXPECT_EQ(result.status, 2) << device;
        EXPECT_EQ(result.err, "quintroce: cannot read script " + std::string(device) + ": a device, not a file\n");
    }
}

// Comment lines of `size` bytes in all.
std::string comments_of_size(size_t size) {
    // Each line has 2 + 61 + 1 = 64 bytes, so 4 MiB is exactly 65536 lines with nothing left over.
    // One byte more leaves a single '#', and a rest of up to 63 of them is still one comment line,
    // only without a newline. The script therefore stays valid at each size, and its length alone
    // can make it fail.
    std::string line = "# " + std::string(61, 'x') + "\n", text;
    while (text.size() + line.size() <= size) text += line;
    return text + std::string(size - text.size(), '#');
}

// The limit holds for a pipe as for a file: nothing is read past it.
TEST(CommandLine, AScriptMayHaveAtMostFourMebibytes) {
    // 4u << 20 is 4194304 bytes. The messages below spell out "4 MiB", so a new limit means
    // changing them as well.
    ASSERT_EQ(win::automation::kMaxScriptBytes, 4u << 20);
    Directory dir;
    const std::string longest = comments_of_size(win::automation::kMaxScriptBytes);
    const std::string too_long = comments_of_size(win::automation::kMaxScriptBytes + 1);
    // A script of exactly the limit is accepted and, holding only comments, lets the program go
    // idle and exit with 0. The next run is one byte longer and must fail.
    test::Run piped = test::run_executable({"--headless", "--script", "-"}, dir.path().string(), longest);
    EXPECT_EQ(piped.status, 0) << piped.err;
    piped = test::run_executable({"--headless", "--script", "-"}, dir.path().string(), too_long);
    EXPECT_EQ(piped.status, 2);
    EXPECT_EQ(piped.err, "quintroce: cannot read script from standard input: longer than 4 MiB, the most a script "
                         "may have\n");
    const auto file = dir / "long.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it. A named stream could still hold part of the text in its
    // buffer.
    std::ofstream(file, std::ios::binary) << too_long;
    auto result = process::run({"--headless", "--script", file.string()}, "", dir.path());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "quintroce: cannot read script " + file.string() +
                              ": longer than 4 MiB, the most a script may have\n");
}

// The real program under a script from a file: the dump on standard output,
// the screenshot at the screen size asked for, and exit 0 once idle.
TEST(CommandLine, TheGameRunsUnderAScriptFromAFile) {
    Directory dir;
    const auto script = dir / "script.txt";
    const auto shot = dir / "shot.png";
    // The dump comes before the wait, so it must show time 0, as checked below. It names no file
    // and so goes to standard output.
    std::ofstream(script) << "dump\nscreenshot " << shot.string() << "\nwait 1000\n";
    auto result =
        process::run({"--headless", "--seed", "3", "--screen", "320x240", "--script", script.string()}, "", dir.path());
    EXPECT_EQ(result.status, 0) << result.err;
    ASSERT_FALSE(result.out.empty());
    // The whole output is parsed as one JSON value, so nothing else may be printed to standard
    // output during the run.
    json::Value dump = json::parse(result.out);
    EXPECT_EQ(dump["time_ms"].number(), 0);
    EXPECT_FALSE(dump["windows"].array().empty());

    std::string png = process::slurp(shot);
    // The signature takes 8 bytes, the first chunk's length and type 4 each, then width and height
    // 4 each: 24 in all. The last byte read below is number 23.
    ASSERT_GE(png.size(), 24u);
    // PNG stores its numbers with the highest byte first: 320 is 0, 0, 1, 64, or 256 + 64. Each
    // char goes through unsigned char first, as a signed one from 0x80 up would spread its sign
    // over the higher bytes.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    // Byte 0 of the signature is 0x89, so the letters start at 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(be32(16), 320u);  // IHDR width and height
    EXPECT_EQ(be32(20), 240u);
}

}  // namespace
