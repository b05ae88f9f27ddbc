// Script commands that a program registers: their names, their checking
// while the script is parsed, and their replies.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include <windows.h>
#include <winlayer.h>

#include "automation/extensions.h"
#include "automation/script.h"

namespace {

using win::automation::Command;
using win::automation::ParseError;
using win::automation::Script;

// Replies with its arguments repeated to 10000 bytes; rejects "no".
int CALLBACK long_echo(const char* arguments, char* reply, int reply_size) {
    // A negative result means refusal: parsing "long-echo no" below reports bad arguments because
    // of it.
    if (std::strcmp(arguments, "no") == 0) return -1;
    std::string text;
    while (text.size() < 10000) text += arguments;
    // Whole repeats overshoot unless the length divides 10000: "xyz" stops at 10002 bytes after
    // 3334 rounds and is cut back here, so the reply ends in the middle of a repeat.
    text.resize(10000);
    // A null reply asks only for the length. With a buffer, reply_size must be at least 1, as one
    // byte is kept for the terminator.
    if (reply) {
        size_t copied = std::min(text.size(), static_cast<size_t>(reply_size) - 1);
        std::memcpy(reply, text.data(), copied);
        reply[copied] = 0;
    }
    // The full length is returned even when less was copied, which lets a caller see that its
    // buffer was too small.
    return static_cast<int>(text.size());
}

// Succeeds with length 0 when asked without a buffer and fails once given one, so the failure
// comes from fetching the reply and not from the arguments.
int CALLBACK failing(const char*, char* reply, int) { return reply ? -1 : 0; }

TEST(ScriptExtensions, NamesAreNewLowerCaseWords) {
    // Expects success, so the name must not have been registered earlier in the same process. The
    // tests below register it again and ignore the result, since it may already be taken.
    EXPECT_TRUE(WinLayerAddScriptCommand("long-echo", long_echo));
    EXPECT_FALSE(WinLayerAddScriptCommand("long-echo", long_echo)) << "taken";
    EXPECT_FALSE(WinLayerAddScriptCommand("tap", long_echo)) << "the layer's own";
    EXPECT_FALSE(WinLayerAddScriptCommand("Two words", long_echo));
    EXPECT_FALSE(WinLayerAddScriptCommand("", long_echo));
    EXPECT_FALSE(WinLayerAddScriptCommand("nothing", nullptr));
}

TEST(ScriptExtensions, LinesAreCheckedWhileParsing) {
    WinLayerAddScriptCommand("long-echo", long_echo);
    // The doubled space and the trailing one are there to show that the arguments arrive trimmed,
    // as "ab".
    auto good = win::automation::parse_script("long-echo  ab \n");
    ASSERT_TRUE(std::holds_alternative<Script>(good));
    const Script& script = std::get<Script>(good);
    // One line gives two entries: the parser adds one of its own after the last command.
    ASSERT_EQ(script.size(), 2u);
    EXPECT_EQ(script[0].command, Command::Extension);
    EXPECT_EQ(script[0].extension, "long-echo");
    EXPECT_EQ(script[0].arguments, "ab");

    auto bad = win::automation::parse_script("wait 5\nlong-echo no\n");
    ASSERT_TRUE(std::holds_alternative<ParseError>(bad));
    EXPECT_EQ(std::get<ParseError>(bad).line, 2);
    EXPECT_EQ(std::get<ParseError>(bad).message, "bad arguments for long-echo");

    auto unknown = win::automation::parse_script("short-echo\n");
    ASSERT_TRUE(std::holds_alternative<ParseError>(unknown));
    EXPECT_EQ(std::get<ParseError>(unknown).message, "unknown command 'short-echo'");
}

TEST(ScriptExtensions, RepliesOfAnyLengthComeWhole) {
    WinLayerAddScriptCommand("long-echo", long_echo);
    WinLayerAddScriptCommand("failing", failing);
    auto reply = win::automation::run_extension(win::automation::find_extension("long-echo"), "xyz");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->size(), 10000u);
    // 9996 is 3 * 3332, so the last four bytes start on a fresh "xyz" and end with the first
    // letter of the next.
    EXPECT_EQ(reply->substr(9996), "xyzx");
    EXPECT_FALSE(win::automation::run_extension(win::automation::find_extension("failing"), "").has_value());
}

// A command with the three procedures of its own: `probe` takes anything
// but "no", and prepares for each of its lines by noting its arguments.
std::vector<std::string> g_prepared;
// Neither this count nor g_prepared is reset, so the exact values expected below hold for a single
// run of the test in a process.
int g_checks = 0;
BOOL CALLBACK probe_check(const char* arguments) {
    ++g_checks;
    return std::strcmp(arguments, "no") != 0;
}
void CALLBACK probe_prepare(const char* arguments) { g_prepared.push_back(arguments); }
// Follows the same reply convention as long_echo: snprintf cuts the text to the buffer and
// terminates it, while the result is the whole length.
int CALLBACK probe_run(const char* arguments, char* reply, int reply_size) {
    std::string text = std::string("ran ") + arguments;
    if (reply) std::snprintf(reply, static_cast<size_t>(reply_size), "%s", text.c_str());
    return static_cast<int>(text.size());
}

TEST(ScriptExtensions, ACheckChangesNothingAndTheScriptIsPreparedBeforeItRuns) {
    static const WINSCRIPTCOMMAND probe = {"probe", probe_check, probe_prepare, probe_run, FALSE};
    EXPECT_TRUE(WinLayerAddScriptCommandEx(&probe));
    EXPECT_FALSE(WinLayerAddScriptCommandEx(&probe)) << "taken";
    static const WINSCRIPTCOMMAND builtin = {"dump", probe_check, nullptr, probe_run, FALSE};
    EXPECT_FALSE(WinLayerAddScriptCommandEx(&builtin)) << "the layer's own";
    // The name is new, so this refusal cannot come from a name already taken.
    static const WINSCRIPTCOMMAND no_run = {"no-run", probe_check, nullptr, nullptr, FALSE};
    EXPECT_FALSE(WinLayerAddScriptCommandEx(&no_run));

    auto good = win::automation::parse_script("probe a\nwait 5\nprobe b c\n");
    ASSERT_TRUE(std::holds_alternative<Script>(good));
    // One check for each probe line and none for the wait. This has to be compared before the next
    // parse, which calls probe_check again.
    EXPECT_EQ(g_checks, 2);
    EXPECT_TRUE(g_prepared.empty()) << "reading the script prepares nothing";
    // The first line is acceptable and the second is not, so a preparation made line by line
    // during parsing would leave "x" in g_prepared.
    auto bad = win::automation::parse_script("probe x\nprobe no\n");
    ASSERT_TRUE(std::holds_alternative<ParseError>(bad));
    EXPECT_EQ(std::get<ParseError>(bad).message, "bad arguments for probe");
    EXPECT_TRUE(g_prepared.empty());

    // Preparation follows script order and hands over each line's arguments as one string, so "b
    // c" stays whole.
    win::automation::prepare_extensions(std::get<Script>(good));
    EXPECT_EQ(g_prepared, (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(win::automation::run_extension(win::automation::find_extension("probe"), "b c"), "ran b c");
}

// After a command that changes the program, the next line at the same
// script time waits for idle; after one added as reading, as after `dump`,
// it does not.
TEST(ScriptExtensions, OnlyAReadingCommandLetsTheNextLineRunAtOnce) {
    WinLayerAddScriptCommand("long-echo", long_echo);
    EXPECT_TRUE(WinLayerAddReadingScriptCommand("quiet-echo", long_echo));
    EXPECT_FALSE(WinLayerAddReadingScriptCommand("quiet-echo", long_echo)) << "taken";
    EXPECT_FALSE(WinLayerAddReadingScriptCommand("dump", long_echo)) << "the layer's own";
    struct Case {
        const char* first;  // given the argument x: long_echo loops on none
        bool next_waits;
    };
    for (const Case& c : {Case{"long-echo", true}, Case{"quiet-echo", false}, Case{"dump", false}}) {
        SCOPED_TRACE(c.first);
        // The scripts are only parsed, never run, so "dump x" writes no file.
        auto parsed = win::automation::parse_script(std::string("wait 10\n") + c.first + " x\nclick 1 1\n");
        ASSERT_TRUE(std::holds_alternative<Script>(parsed));
        const Script& script = std::get<Script>(parsed);
        // The wait gets no entry of its own: entry 0 is the command under test, entry 1 the click,
        // and entry 2 the one the parser adds at the end.
        ASSERT_EQ(script.size(), 3u);
        EXPECT_FALSE(script[0].after_input) << "after a wait";
        EXPECT_EQ(script[1].after_input, c.next_waits);
    }
}

}  // namespace
