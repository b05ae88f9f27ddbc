// The advisor strip on the key H, and quintroce --review.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "advisor/shared_table.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace {

// Looks only at the windows given, not at their children, and returns the first of the class. The
// pointer leads into the caller's dump, so that dump must outlive it; null means there is no such
// window.
const json::Value* find_class(const json::Value& windows, const std::string& name) {
    for (const json::Value& w : windows.array())
        if (w["class"].string() == name) return &w;
    return nullptr;
}

// The dump lines a script prints.
std::vector<json::Value> dumps_of(const std::string& script, const std::string& home) {
    // Set before the run, so that the game finds the shared table instead of solving its own.
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run run = test::run_game(script, home);
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<json::Value> out;
    std::istringstream lines(run.out);
    // Each output line is parsed as one JSON document, so the vector follows the order of the
    // script's dump commands. A script without a dump gives an empty vector.
    for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line));
    return out;
}

TEST(AdvisorStrip, KeyHShowsItBelowTheMainWindowWithoutTakingTheInput) {
    test::TempDir home;
    // The dump before the key is the baseline: dumps[0] has no strip, and dumps[1] must keep its
    // foreground and focus.
    auto dumps = dumps_of("tap 1025\ndump\nkey h\ndump\n", home.path());
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(find_class(dumps[0]["windows"], "AdvisorStrip"), nullptr) << "off by default";
    const json::Value* strip = find_class(dumps[1]["windows"], "AdvisorStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE((*strip)["visible"].boolean());
    EXPECT_EQ(dumps[1]["foreground"].number(), dumps[0]["foreground"].number());
    EXPECT_EQ(dumps[1]["focus"].number(), dumps[0]["focus"].number());
    const json::Value* main = find_class(dumps[1]["windows"], "#32770");
    ASSERT_NE(main, nullptr);
    // Rectangles are left, top, right, bottom: the strip's top may touch the main window's bottom
    // edge but not lie above it.
    EXPECT_GE((*strip)["rect"][1].number(), (*main)["rect"][3].number()) << "below the main window";
    EXPECT_LE((*strip)["rect"][3].number(), 320);
    EXPECT_EQ(dumps[1]["store"]["HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE"]["AdvisorShown"].number(), 1);
}

// Compares two JSON values by depth-first recursion. The kinds are compared first, so that 0 and
// false differ and the accessors below are called on values of the kind they expect.
bool same(const json::Value& a, const json::Value& b) {
    if (a.data.index() != b.data.index()) return false;
    if (a.is_array()) {
        if (a.array().size() != b.array().size()) return false;
        for (size_t i = 0; i < a.array().size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        // With equal sizes, finding each key of a in b proves the key sets equal. Without this
        // check {x:1} would match {x:1, y:2}, because the loop walks only a's keys.
        if (a.object().size() != b.object().size()) return false;
        for (const auto& [key, value] : a.object())
            if (!b.has(key) || !same(value, b[key])) return false;
        return true;
    }
    if (a.is_number()) return a.number() == b.number();
    if (a.is_string()) return a.string() == b.string();
    if (a.is_bool()) return a.boolean() == b.boolean();
    // Reached only when both values are of the same remaining kind, which counts as equal.
    return true;
}

// A game played with the strip shown and without: the main window, its
// controls and the focus end the same.
TEST(AdvisorStrip, ChangesNothingOfTheMainWindow) {
    const std::string game = "tap 1025\ntap 1001\ntap 1003\ntap 1005\ntap 1015\ntap 1005\ntap 1000\ndump\n";
    // Two homes, so that the setting stored by the run with the strip cannot reach the plain run.
    test::TempDir plain_home, strip_home;
    auto plain = dumps_of(game, plain_home.path());
    // The key comes before the first tap, so the strip is there for the whole game.
    auto with_strip = dumps_of("key h\n" + game, strip_home.path());
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(with_strip.size(), 1u);
    // Without a strip in this run the comparison below would prove nothing.
    ASSERT_NE(find_class(with_strip[0]["windows"], "AdvisorStrip"), nullptr);
    EXPECT_TRUE(same(*find_class(plain[0]["windows"], "#32770"), *find_class(with_strip[0]["windows"], "#32770")));
    EXPECT_EQ(plain[0]["focus"].number(), with_strip[0]["focus"].number());
    EXPECT_EQ(plain[0]["foreground"].number(), with_strip[0]["foreground"].number());
}

// Both runs use one home. The second run's first dump comes before any key, so a strip seen there
// can only come from what the first run stored.
TEST(AdvisorStrip, TheStoreRemembersItAndHHidesItAgain) {
    test::TempDir home;
    dumps_of("key h\n", home.path());
    auto dumps = dumps_of("dump\nkey h\ndump\n", home.path());
    ASSERT_EQ(dumps.size(), 2u);
    const json::Value* shown = find_class(dumps[0]["windows"], "AdvisorStrip");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["visible"].boolean());
    // A strip hidden again stays in the window list with visible false, whereas one never shown is
    // missing from the list.
    const json::Value* hidden = find_class(dumps[1]["windows"], "AdvisorStrip");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE((*hidden)["visible"].boolean());
    EXPECT_EQ(dumps[1]["store"]["HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE"]["AdvisorShown"].number(), 0);
}

// Runs the executable with --review on a script kept in the test's own home. Each call of review()
// overwrites the same file, so a test can repeat a script with other options.
class Review : public ::testing::Test {
protected:
    std::string script_path() const { return home_.path() + "/game.txt"; }
    test::Run review(const std::string& script, std::vector<std::string> extra = {}) {
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the executable starts.
        std::ofstream(script_path()) << script;
        setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
        // Puts the review option first: {"--seed", "5"} becomes --review, the path, --seed, 5.
        extra.insert(extra.begin(), {"--review", script_path()});
        return test::run_executable(extra, home_.path());
    }
    test::TempDir home_;
};

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(Review, PrintsEveryDecisionAndTheTotals) {
    const std::string game = "# seed 5\ntap 1025\ntap 1000\ntap 1005\ntap 1013\ntap 1005\ntap 1021\ntap 1005\n";
    test::Run run = review(game);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, ", loss "), 3) << run.out;  // a roll and two rows
    EXPECT_EQ(count_of(run.out, "game 1 turn 1 roll 1 "), 1) << run.out;
    EXPECT_EQ(count_of(run.out, ": score 1013 ("), 1) << run.out;
    EXPECT_NE(run.out.find("game 1: total expected loss "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("expected at the start"), std::string::npos) << run.out;
    // The seed of the first comment line, or the one given.
    EXPECT_EQ(review(game, {"--seed", "5"}).out, run.out);
    // The option has to win over the script's "# seed 5"; were it ignored, both outputs would be
    // equal.
    EXPECT_NE(review(game, {"--seed", "6"}).out, run.out);
}

// The second tap on 1025 comes before any row is scored, so game 1 ends with 0 points after one
// decision. Game 2 then has two decisions, a roll and a row, and the script stops before its end.
TEST_F(Review, ANewGameOpensANewAccount) {
    test::Run run = review("# seed 9\ntap 1025\ntap 1000\ntap 1005\ntap 1025\ntap 1002\ntap 1005\ntap 1020\ntap 1005\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, "game 1 turn 1 roll 1 "), 1) << run.out;
    EXPECT_EQ(count_of(run.out, "game 2 turn "), 2) << run.out;
    EXPECT_NE(run.out.find("game 1: left unfinished with 0 points"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("game 2: not finished"), std::string::npos) << run.out;
}

// Having nothing to review is no error: the status stays 0 and the output says why it is empty.
TEST_F(Review, AScriptWithoutDecisionsSaysSo) {
    test::Run run = review("tap 1025\nsettext 1006 Ones\\t3\nadvise\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no decisions"), std::string::npos) << run.out;
}

}  // namespace
