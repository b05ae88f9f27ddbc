// Parsing automation scripts: commands and their arguments, the timeline
// that `wait` builds, and errors reported with their line numbers.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <windows.h>

#include "automation/script.h"

namespace {

using win::automation::Command;
using win::automation::Line;
using win::automation::ParseError;
using win::automation::Script;

// Parses a script expected to be good. ADD_FAILURE does not leave the function, so a parse error
// is reported with its line and the caller goes on with an empty script.
Script parsed(const std::string& text) {
    auto result = win::automation::parse_script(text);
    if (auto* error = std::get_if<ParseError>(&result))
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
    return std::get_if<Script>(&result) ? std::get<Script>(result) : Script{};
}

TEST(ScriptParsing, CommandsAndArguments) {
    Script script = parsed(
        "click 10 20\n"
        "down -1 5\n"
        "move 7 8\n"
        "up 9 10\n"
        "tap 1005\n"
        "settext 1000 6\\t12\\\\x\\r\\n\n"
        "hold 250\n"
        "dump\n"
        "dump out/state one.json\n"
        "screenshot shot.png\n"
        "close\n");
    // Eleven lines and the End that the parser adds.
    ASSERT_EQ(script.size(), 12u);
    EXPECT_EQ(script[0].command, Command::Click);
    EXPECT_EQ(script[0].x, 10);
    EXPECT_EQ(script[0].y, 20);
    EXPECT_EQ(script[1].command, Command::Down);
    EXPECT_EQ(script[1].x, -1);
    EXPECT_EQ(script[2].command, Command::Move);
    EXPECT_EQ(script[3].command, Command::Up);
    EXPECT_EQ(script[3].y, 10);
    EXPECT_EQ(script[4].command, Command::Tap);
    EXPECT_EQ(script[4].control_id, 1005);
    EXPECT_EQ(script[5].command, Command::SetText);
    EXPECT_EQ(script[5].control_id, 1000);
    // The C++ literal hands the parser each escape as two characters; it turns them into tab,
    // backslash, carriage return and newline. The real newline after them ends the line.
    EXPECT_EQ(script[5].text, u"6\t12\\x\r\n");
    EXPECT_EQ(script[6].command, Command::Hold);
    EXPECT_EQ(script[6].ms, 250u);
    EXPECT_EQ(script[7].command, Command::Dump);
    // A dump can do without a file, a screenshot cannot. A name is the whole rest of the line, so
    // the next one keeps its space.
    EXPECT_EQ(script[7].file, "");
    EXPECT_EQ(script[8].file, "out/state one.json");
    EXPECT_EQ(script[9].command, Command::Screenshot);
    EXPECT_EQ(script[9].file, "shot.png");
    EXPECT_EQ(script[10].command, Command::Close);
    EXPECT_EQ(script[11].command, Command::End);
    // No line is skipped here, so the numbers run with the index; End gets 12, one past the last
    // line.
    for (size_t i = 0; i < script.size(); ++i) EXPECT_EQ(script[i].number, static_cast<int>(i) + 1);
}

TEST(ScriptParsing, CommentsBlankLinesAndCarriageReturnsAreSkipped) {
    Script script = parsed("# a comment\r\n\r\n   \n  # indented comment\n  tap 3\r\n");
    ASSERT_EQ(script.size(), 2u);
    EXPECT_EQ(script[0].command, Command::Tap);
    // Skipped lines still count: the comment, the empty line, the blank one and the indented
    // comment come before this one.
    EXPECT_EQ(script[0].number, 5);
    EXPECT_EQ(script[1].command, Command::End);
}

// A key line and the one keystroke it becomes. A virtual_key of 0 marks a character that comes
// without a key; empty characters mean that the keystroke carries no text itself.
struct KeyCase {
    const char* line;
    int virtual_key;
    std::u16string characters;
};

class KeyNames : public testing::TestWithParam<KeyCase> {};

// Return, Escape, Tab and BackSpace get their WM_CHAR from TranslateMessage;
// printable characters come as text, letters and digits with their key.
TEST_P(KeyNames, BecomeOneKeystroke) {
    Script script = parsed(GetParam().line);
    ASSERT_EQ(script.size(), 2u);
    // One keystroke even where the character takes several units: the four UTF-8 bytes of the last
    // case become a surrogate pair in a single entry.
    ASSERT_EQ(script[0].keys.size(), 1u);
    EXPECT_EQ(script[0].keys[0].virtual_key, GetParam().virtual_key);
    EXPECT_EQ(script[0].keys[0].characters, GetParam().characters);
}

// The name F1 is taken in either case. A single letter keeps its case in the characters, while its
// virtual key is the upper-case letter.
INSTANTIATE_TEST_SUITE_P(
    All, KeyNames,
    testing::Values(KeyCase{"key Return", VK_RETURN, u""}, KeyCase{"key Escape", VK_ESCAPE, u""},
                    KeyCase{"key Tab", VK_TAB, u""}, KeyCase{"key space", VK_SPACE, u" "},
                    KeyCase{"key BackSpace", VK_BACK, u""}, KeyCase{"key Delete", VK_DELETE, u""},
                    KeyCase{"key Left", VK_LEFT, u""}, KeyCase{"key Right", VK_RIGHT, u""},
                    KeyCase{"key Up", VK_UP, u""}, KeyCase{"key Down", VK_DOWN, u""},
                    KeyCase{"key F1", VK_F1, u""}, KeyCase{"key f1", VK_F1, u""},
                    KeyCase{"key a", 'A', u"a"}, KeyCase{"key Z", 'Z', u"Z"}, KeyCase{"key 7", '7', u"7"},
                    KeyCase{"key +", 0, u"+"}, KeyCase{"key \xc3\xa9", 0, u"\u00e9"},
                    KeyCase{"key \xf0\x9f\x8e\xb2", 0, u"\U0001F3B2"}));

TEST(ScriptParsing, TypeKeepsEveryCharacterAndItsSpaces) {
    Script script = parsed("type Ab 1  \xc3\xa9\n");
    ASSERT_EQ(script[0].command, Command::Type);
    const auto& keys = script[0].keys;
    // Characters, not bytes: A, b, a space, 1, two spaces and the accented e, whose two bytes make
    // the one entry at index 6.
    ASSERT_EQ(keys.size(), 7u);
    std::u16string typed;
    for (const auto& key : keys) typed += key.characters;
    EXPECT_EQ(typed, u"Ab 1  \u00e9");
    EXPECT_EQ(keys[0].virtual_key, 'A');
    EXPECT_EQ(keys[1].virtual_key, 'B');
    EXPECT_EQ(keys[2].virtual_key, VK_SPACE);
    EXPECT_EQ(keys[6].virtual_key, 0);
}

// Lines at the same script time as input wait for the program to be idle;
// a line after `wait` waits only for the clock.
TEST(ScriptTimeline, WaitMovesScriptTimeAndFreesTheNextLine) {
    Script script = parsed(
        "dump\n"          // 0: the program's start-up must be over
        "tap 1\n"         // 0: after a dump nothing changed, still idle
        "dump\n"          // 0: waits until the tap is handled
        "screenshot s\n"  // 0: the same idle moment
        "wait 100\n"
        "wait 50\n"
        "dump\n"          // 150: as soon as the clock is there
        "dump\n"          // 150: nothing changed since: runs at once
        "key a\n"         // 150: same
        "dump\n"          // 150: waits for the key to be handled
        "hold 20\n"       // 150
        "dump\n"          // 150: waits for what the hold served
        "wait 10\n");
    // Thirteen lines less three waits, plus End. A wait moves the clock for what follows and
    // leaves no entry of its own.
    ASSERT_EQ(script.size(), 11u);
    struct Expected {
        uint64_t time;
        bool after_input;
    };
    // The first two waits add up to 100 + 50 = 150. From there after_input stays false up to and
    // including the key, then is true for the lines after it. The hold of 20 does not move script
    // time. End is true although it follows a wait: it also waits for the program to be idle.
    const Expected expected[] = {{0, true},   {0, true},    {0, true},    {0, true},    {150, false}, {150, false},
                                 {150, false}, {150, true}, {150, true}, {150, true}, {160, true}};
    for (size_t i = 0; i < script.size(); ++i) {
        EXPECT_EQ(script[i].time_ms, expected[i].time) << "line " << script[i].number;
        EXPECT_EQ(script[i].after_input, expected[i].after_input) << "line " << script[i].number;
    }
    EXPECT_EQ(script.back().command, Command::End);
}

struct BadLine {
    const char* script;
    int line;
    const char* message_part;
};

class BadScripts : public testing::TestWithParam<BadLine> {};

TEST_P(BadScripts, NameTheLine) {
    auto result = win::automation::parse_script(GetParam().script);
    auto* error = std::get_if<ParseError>(&result);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_NE(error->message.find(GetParam().message_part), std::string::npos) << error->message;
}

// Lines count from 1 with comments and blank ones included, so the click after "# c" and an empty
// line is on 3. Command names are matched by case: Tap is unknown where tap is not. An error in a
// later line fails the whole script, the good lines before it included.
INSTANTIATE_TEST_SUITE_P(
    All, BadScripts,
    testing::Values(BadLine{"jump 1 2", 1, "unknown command 'jump'"}, BadLine{"# c\n\nclick 1", 3, "click X Y"},
                    BadLine{"click 1 2 3", 1, "click X Y"}, BadLine{"click a 2", 1, "X must be a number"},
                    BadLine{"tap", 1, "tap ID"}, BadLine{"tap 10x", 1, "ID must be a number"},
                    BadLine{"wait -5", 1, "MS must be a number"}, BadLine{"wait", 1, "wait MS"},
                    BadLine{"hold 1 2", 1, "hold MS"}, BadLine{"key", 1, "key NAME"},
                    BadLine{"key Enter", 1, "unknown key 'Enter'"}, BadLine{"key ab", 1, "unknown key"},
                    BadLine{"type", 1, "type TEXT"}, BadLine{"settext", 1, "settext ID TEXT"},
                    BadLine{"settext 5 a\\qb", 1, "unknown escape"}, BadLine{"screenshot", 1, "screenshot FILE"},
                    BadLine{"close now", 1, "usage: close"}, BadLine{"tap 1\ndump\nTap 2", 3, "unknown command"}));

}  // namespace
