// The advisor strip on the key H, and quintroce --review.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/shared_table.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace {

// Returns the first window of the given class, or null when the dump lists none, so a caller has
// to check before it dereferences. The pointer leads into the parsed dump, which must outlive it.
const json::Value* find_class(const json::Value& windows, const std::string& name) {
    for (const json::Value& w : windows.array())
        if (w["class"].string() == name) return &w;
    return nullptr;
}

// The dump lines a script prints.
std::vector<json::Value> dumps_of(const std::string& script, const std::string& home) {
    // Set before the game starts, so that a game that inherits this environment finds the shared
    // table and does not solve one of its own in the fresh home.
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run run = test::run_game(script, home);
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns a vector. Callers check the number of dumps themselves.
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<json::Value> out;
    std::istringstream lines(run.out);
    // Each output line is parsed as one JSON document, so scripts given here may use only commands
    // that print dumps.
    for (std::string line; std::getline(lines, line);) out.push_back(json::parse(line));
    return out;
}

TEST(AdvisorStrip, KeyHShowsItBelowTheMainWindowWithoutTakingTheInput) {
    test::TempDir home;
    // The first dump comes before the key and is the baseline: the foreground and focus handles of
    // the second must equal it, which shows that the strip appears without being activated.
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
    // A rect lists left, top, right and bottom, so this sets the strip's top against the main
    // window's bottom. Equal values pass, as the two may touch.
    EXPECT_GE((*strip)["rect"][1].number(), (*main)["rect"][3].number()) << "below the main window";
    EXPECT_LE((*strip)["rect"][3].number(), 320);
    EXPECT_EQ(dumps[1]["store"]["HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE"]["AdvisorShown"].number(), 1);
}

// Deep equality of two JSON values. The kinds must match first, since the accessors further down
// read both sides as the same kind. Arrays compare in order, objects by key, and numbers exactly,
// without a tolerance.
bool same(const json::Value& a, const json::Value& b) {
    if (a.data.index() != b.data.index()) return false;
    if (a.is_array()) {
        if (a.array().size() != b.array().size()) return false;
        for (size_t i = 0; i < a.array().size(); ++i)
            if (!same(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        // Equal sizes, together with every key of one found in the other, mean equal sets of keys.
        // Without the size check, a key that only b has would go unnoticed: {"x":1} would match
        // {"x":1,"y":2}.
        if (a.object().size() != b.object().size()) return false;
        for (const auto& [key, value] : a.object())
            if (!b.has(key) || !same(value, b[key])) return false;
        return true;
    }
    if (a.is_number()) return a.number() == b.number();
    if (a.is_string()) return a.string() == b.string();
    if (a.is_bool()) return a.boolean() == b.boolean();
    // The kinds are equal and none of those above, which leaves null: there is no content to
    // compare.
    return true;
}

// A game played with the strip shown and without: the main window, its
// controls and the focus end the same.
TEST(AdvisorStrip, ChangesNothingOfTheMainWindow) {
    const std::string game = "tap 1025\ntap 1001\ntap 1003\ntap 1005\ntap 1015\ntap 1005\ntap 1000\ndump\n";
    // Two homes, because the strip's state is stored: in a shared one, the key pressed in one run
    // could carry over into the other.
    test::TempDir plain_home, strip_home;
    auto plain = dumps_of(game, plain_home.path());
    // The key comes before the first tap, so the strip is up for the whole game. The rest of the
    // script is identical, and the comparison relies on both runs rolling the same dice.
    auto with_strip = dumps_of("key h\n" + game, strip_home.path());
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(with_strip.size(), 1u);
    ASSERT_NE(find_class(with_strip[0]["windows"], "AdvisorStrip"), nullptr);
    // The whole entry is compared, the window handle and the child controls included. The strip
    // must therefore not shift the handles given to the main window either, and the same goes for
    // the focus and foreground handles checked next.
    EXPECT_TRUE(same(*find_class(plain[0]["windows"], "#32770"), *find_class(with_strip[0]["windows"], "#32770")));
    EXPECT_EQ(plain[0]["focus"].number(), with_strip[0]["focus"].number());
    EXPECT_EQ(plain[0]["foreground"].number(), with_strip[0]["foreground"].number());
}

TEST(AdvisorStrip, TheStoreRemembersItAndHHidesItAgain) {
    test::TempDir home;
    // Run only for what it leaves in the store, so its dumps are ignored. The next run uses the
    // same home and must show the strip before any key is pressed.
    dumps_of("key h\n", home.path());
    auto dumps = dumps_of("dump\nkey h\ndump\n", home.path());
    ASSERT_EQ(dumps.size(), 2u);
    const json::Value* shown = find_class(dumps[0]["windows"], "AdvisorStrip");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["visible"].boolean());
    // Once shown, the strip stays in the list of windows with visible set to false. One that was
    // never shown is absent, and find_class would return null.
    const json::Value* hidden = find_class(dumps[1]["windows"], "AdvisorStrip");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE((*hidden)["visible"].boolean());
    EXPECT_EQ(dumps[1]["store"]["HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE"]["AdvisorShown"].number(), 0);
}

// The About box's Advisor button does what H does, with the box still open:
// a tap shows the strip (and stores it), the next hides it again.
TEST(AdvisorStrip, TheAboutBoxButtonShowsAndHidesItAsHDoes) {
    test::TempDir home;
    // F1 opens the About box and 1042 is its Advisor button. Nothing closes the box between the
    // taps, so both dumps are taken with it open.
    auto dumps = dumps_of("tap 1025\nkey F1\ntap 1042\ndump\ntap 1042\ndump\n", home.path());
    ASSERT_EQ(dumps.size(), 2u);
    const char* values = "HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE";
    const json::Value* shown = find_class(dumps[0]["windows"], "AdvisorStrip");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE((*shown)["visible"].boolean());
    EXPECT_EQ(dumps[0]["store"][values]["AdvisorShown"].number(), 1);
    const json::Value* hidden = find_class(dumps[1]["windows"], "AdvisorStrip");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE((*hidden)["visible"].boolean());
    EXPECT_EQ(dumps[1]["store"][values]["AdvisorShown"].number(), 0);
    // The About box stays the foreground window throughout.
    for (const json::Value& dump : dumps) {
        // The dump gives the foreground window only as a handle, so the window with that handle is
        // looked up to read its title.
        const json::Value* foreground = nullptr;
        for (const json::Value& w : dump["windows"].array())
            if (w["hwnd"].number() == dump["foreground"].number()) foreground = &w;
        ASSERT_NE(foreground, nullptr);
        EXPECT_EQ((*foreground)["text"].string(), "About QuintroCE");
    }
}

// Gives each test a home of its own and runs the program on a script kept in it. Several calls in
// one test overwrite the same script file but share the home, so whatever one run stores there is
// still present for the next.
class Review : public ::testing::Test {
protected:
    std::string script_path() const { return home_.path() + "/game.txt"; }
    test::Run review(const std::string& script, std::vector<std::string> extra = {}) {
        // The stream is a temporary, closed at the end of this statement, so the script is fully
        // written before the program opens it.
        std::ofstream(script_path()) << script;
        setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
        // Put in front of the extra arguments, so that options such as --json or --seed follow the
        // script's path.
        extra.insert(extra.begin(), {"--review", script_path()});
        return test::run_executable(extra, home_.path());
    }
    test::TempDir home_;
};

// Counts occurrences, overlapping ones too, since the search resumes one character after each
// match: "aa" is found twice in "aaa".
int count_of(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(Review, PrintsEveryDecisionAndTheTotals) {
    // Three decisions: roll the first die (1000), score One Pair (1013), then score row 1021 on
    // the first throw of turn 2. Each is carried out by 1005. Only the first is made on roll 1 of
    // turn 1, hence the single match for that heading.
    const std::string game = "# seed 5\ntap 1025\ntap 1000\ntap 1005\ntap 1013\ntap 1005\ntap 1021\ntap 1005\n";
    test::Run run = review(game);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, ", loss "), 3) << run.out;  // a roll and two rows
    EXPECT_EQ(count_of(run.out, "game 1 turn 1 roll 1 "), 1) << run.out;
    EXPECT_EQ(count_of(run.out, ": score One Pair ("), 1) << run.out;
    EXPECT_NE(run.out.find("game 1: total expected loss "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("expected at the start"), std::string::npos) << run.out;
    // The seed of the first comment line, or the one given.
    EXPECT_EQ(review(game, {"--seed", "5"}).out, run.out);
    // The script's first line still says 5, so a different report shows that the option wins over
    // the comment.
    EXPECT_NE(review(game, {"--seed", "6"}).out, run.out);
}

TEST_F(Review, ANewGameOpensANewAccount) {
    // The second 1025 comes after one roll and no score, so game 1 ends with 0 points. Game 2 then
    // has a roll and a row, which makes its two lines.
    test::Run run = review("# seed 9\ntap 1025\ntap 1000\ntap 1005\ntap 1025\ntap 1002\ntap 1005\ntap 1020\ntap 1005\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_of(run.out, "game 1 turn 1 roll 1 "), 1) << run.out;
    EXPECT_EQ(count_of(run.out, "game 2 turn "), 2) << run.out;
    EXPECT_NE(run.out.find("game 1: left unfinished with 0 points"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("game 2: not finished"), std::string::npos) << run.out;
}

// Every recording made at the desktop ends so: the review covers the game
// up to that line.
class ReviewOfAClosedGame : public Review, public testing::WithParamInterface<const char*> {};

TEST_P(ReviewOfAClosedGame, StillComes) {
    const std::string game = "# seed 5\ntap 1025\ntap 1000\ntap 1005\ntap 1013\ntap 1005\n";
    test::Run open = review(game);
    test::Run closed = review(game + GetParam() + "\n");
    ASSERT_EQ(closed.status, 0) << closed.err;
    // Keeps the comparison below from passing on two reports that are equal but empty: the roll
    // and the One Pair row must both be listed.
    EXPECT_EQ(count_of(closed.out, ", loss "), 2) << closed.out;
    EXPECT_EQ(closed.out, open.out);
}

// Each value is one script line. The test appends the newline.
INSTANTIATE_TEST_SUITE_P(Ends, ReviewOfAClosedGame, testing::Values("key Escape", "close"));

// The sheet's Score row of the last dump in `out`, as a number.
int sheet_score(const std::string& out) {
    std::istringstream lines(out);
    // Stays -1 when no dump holds the main window with control 1023. Later dumps overwrite earlier
    // ones, so the last one counts.
    int score = -1;
    for (std::string line; std::getline(lines, line);) {
        // The output mixes dumps with the text of the report, and only lines that open a JSON
        // object can be parsed.
        if (line.empty() || line[0] != '{') continue;
        json::Value dump = json::parse(line);
        const json::Value* main = find_class(dump["windows"], "#32770");
        if (!main) continue;
        for (const json::Value& control : (*main)["children"].array())
            if (control["id"].number() == 1023) {
                // The control's text is a label, a tab and the number, and stoi reads from just
                // after the tab.
                const std::string& text = control["text"].string();
                score = std::stoi(text.substr(text.find('\t') + 1));
            }
    }
    return score;
}

// The doubled backslash puts the two characters \t into the script, not a tab, as a script line
// spells it. For id 1006, Ones and 5 points the line reads: settext 1006 Ones\t5.
std::string settext_row(int id, const char* label, int points) {
    return "settext " + std::to_string(id) + " " + label + "\\t" + std::to_string(points) + "\n";
}

// The summary speaks of the score the sheet shows: with the upper bonus.
TEST_F(Review, AFinishedGameScoresWithTheBonus) {
    // The directories have to exist first, because an ofstream creates none and would fail without
    // a word. The best score written there, 0x3e7, is 999, well above the 155 points this game
    // reaches.
    std::filesystem::create_directories(home_.path() + "/config/quintroce");
    // A best score out of reach: the game ends without a celebration.
    std::ofstream(home_.path() + "/config/quintroce/registry.reg")
        << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"
        << "\"HighScore\"=dword:000003e7\n";
    std::string script = "tap 1025\n";
    const char* upper[5] = {"Ones", "Twos", "Threes", "Fours", "Fives"};
    // The rows get 5, 10, 15, 20 and 25 points, 75 in all. The sixth upper row, 1011, is left open
    // for the one decision of the game.
    for (int i = 0; i < 5; ++i) script += settext_row(1006 + i, upper[i], 5 * (i + 1));  // 75: the bonus
    const char* lower[9] = {"One Pair", "Two Pair",      "Three Of A Kind", "Four Of A Kind", "Small Straight",
                            "Large Straight", "Full House", "Chance",  "Quintro"};
    for (int i = 0; i < 9; ++i) script += settext_row(1013 + i, lower[i], 0);
    // Five sixes make the open row worth 30, so that scoring it fills the sheet and ends the game.
    for (int die = 0; die < 5; ++die) script += "settext " + std::to_string(1000 + die) + " 6\n";
    script += "tap 1011\ntap 1005\ndump\n";
    test::Run run = review(script);
    ASSERT_EQ(run.status, 0) << run.err;
    // Checked on the sheet first, so that the report's 155 is measured against what the game
    // itself shows: 75 planted, 30 scored and the bonus of 50.
    ASSERT_EQ(sheet_score(run.out), 75 + 30 + 50);
    EXPECT_NE(run.out.find("game 1: final score 155 against "), std::string::npos) << run.out;
}

// A game left for a new one keeps the points of its last decision.
TEST_F(Review, AGameLeftForANewOneKeepsItsLastScore) {
    test::Run run = review("# seed 9\ntap 1025\ntap 1020\ntap 1005\ndump\ntap 1025\ntap 1000\ntap 1005\n");
    ASSERT_EQ(run.status, 0) << run.err;
    int chance = sheet_score(run.out);
    // Five dice add up to at least 5, so this fails only when no score was found and sheet_score
    // gave -1.
    ASSERT_GT(chance, 0);
    EXPECT_NE(run.out.find("game 1: left unfinished with " + std::to_string(chance) + " points"), std::string::npos)
        << run.out;
    // Game 2 has rolled a die but filled no row, so the points of game 1 must not have carried
    // over.
    EXPECT_NE(run.out.find("game 2: not finished, 0 points so far"), std::string::npos) << run.out;
}

// In the words of the sheet: rows by name, dice by place; --json and
// `review json` with the identifiers.
TEST_F(Review, SpeaksOfRowsAndDiceByNameAndPlaceAndGivesTheIdsInJson) {
    // The dice are controls 1000 to 1004, so 1002 and 1004 are dice 3 and 5 in words. Row 1007 is
    // Twos.
    const std::string game = "# seed 5\ntap 1025\ntap 1002\ntap 1004\ntap 1005\ntap 1007\ntap 1005\n";
    test::Run words = review(game);
    ASSERT_EQ(words.status, 0) << words.err;
    EXPECT_EQ(count_of(words.out, "game 1 turn 1 roll 1 dice "), 1) << words.out;
    EXPECT_EQ(count_of(words.out, ": roll dice 3 and 5 ("), 1) << words.out;
    EXPECT_EQ(count_of(words.out, ": score Twos ("), 1) << words.out;
    // The identifiers of dice and rows here all begin with 10, so this would catch a row given as
    // "score 1007".
    EXPECT_EQ(words.out.find("score 10"), std::string::npos) << "no control numbers: " << words.out;
    EXPECT_EQ(words.out.find('['), std::string::npos) << "no control numbers: " << words.out;

    test::Run json_run = review(game, {"--json"});
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    // The whole report is one line, which the comparison with the script command below also relies
    // on.
    ASSERT_EQ(count_of(json_run.out, "\n"), 1) << json_run.out;
    json::Value parsed = json::parse(json_run.out);
    const json::Array& games = parsed["review"]["games"].array();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]["game"].number(), 1);
    EXPECT_EQ(games[0]["end"].string(), "not finished");
    const json::Array& decisions = games[0]["decisions"].array();
    ASSERT_EQ(decisions.size(), 2u);
    const json::Array& rolled = decisions[0]["action"]["roll"].array();
    ASSERT_EQ(rolled.size(), 2u);
    EXPECT_EQ(rolled[0].number(), 1002);
    EXPECT_EQ(rolled[1].number(), 1004);
    EXPECT_EQ(decisions[1]["action"]["score"].number(), 1007);
    EXPECT_EQ(decisions[1]["turn"].number(), 1);
    // The row was chosen after one roll, so it belongs to the second throw of the same turn.
    EXPECT_EQ(decisions[1]["roll"].number(), 2);
    EXPECT_EQ(decisions[1]["dice"].array().size(), 5u);
    // A tolerance, since the total and the losses are read back from printed decimals.
    EXPECT_NEAR(games[0]["total_loss"].number(),
                decisions[0]["loss"].number() + decisions[1]["loss"].number(), 1e-5);

    // The script command gives the same two forms.
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    test::Run script = test::run_game(game + "review json\nreview\n", home_.path(), {}, 5);
    ASSERT_EQ(script.status, 0) << script.err;
    // The outputs are joined in the order of the two commands, JSON first. They must match byte
    // for byte, so the 5 given to run_game repeats the number in the script's seed line.
    EXPECT_EQ(script.out, json_run.out + words.out);
}

TEST_F(Review, AScriptWithoutDecisionsSaysSo) {
    // Starting a game, writing a row's text and asking for advice are not decisions. The report
    // says there are none, and the exit status is still 0.
    test::Run run = review("tap 1025\nsettext 1006 Ones\\t3\nadvise\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("no decisions"), std::string::npos) << run.out;
}

}  // namespace
