// Luck against skill: games played here by fixed policies on dice of a
// fixed sequence, and games recorded by the real program's review.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "advisor/luck.h"
#include "advisor/rules.h"
#include "support/shared_table.h"
#include "game/scoring.h"
#include "support/json_reader.h"
#include "support/program.h"

namespace {

// The value of a fresh game under best play. Tests compare with it to within 1e-6, and the words
// of the review must show it to four decimals, as 284.5804.
const double kFreshGame = 284.580448;
// Row id by category index. The ids skip 1012: category 5 is 1011 but category 6 is 1013, so an id
// can't be had by adding the index to 1006.
const int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

// Dice of a fixed sequence.
struct Dice {
    unsigned long long state;
    int next() {
        // Unsigned arithmetic wraps at 64 bits, so a seed gives the same dice on each run. The low
        // bits of such a generator repeat with short periods, so the face comes from the top 31
        // bits, which also fit an int.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return (int)((state >> 33) % 6) + 1;
    }
};

enum class Policy { FirstRanked, FirstEmptyRowAtOnce, RollAllOnceThenFirstRanked };

// A whole game as the decisions record it, and each decision's loss as
// this test works it out from the advice.
struct PlayedGame {
    std::vector<AdvisorDecision> decisions;
    double loss = 0;
    int score = 0;
};

// Plays until 15 rows are filled, not for a fixed number of decisions: a turn adds one to three,
// since a roll is recorded as a decision too and there are at most two of them.
PlayedGame play(Policy policy, unsigned long long seed) {
    setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
    Dice dice{seed};
    PlayedGame game;
    AdvisorPosition p = {};
    p.rollsLeft = 2;
    p.facesKnown = TRUE;
    for (int& face : p.faces) face = dice.next();
    for (int filled = 0; filled < 15;) {
        AdvisorAdvice advice;
        AdviseOn(&p, &advice);
        AdvisorChoice choice = advice.choices[0];
        if (policy == Policy::FirstEmptyRowAtOnce) {
            for (int category = 0; category < 15; ++category)
                if (!(p.filled & (1u << category))) {
                    // A choice is a row, a mask of dice to roll and a value. The value can stay 0
                    // here because the loss is taken from ChoiceValue and not from this field.
                    choice = {kRows[category], 0, 0};
                    break;
                }
        } else if (policy == Policy::RollAllOnceThenFirstRanked && p.rollsLeft == 2) {
            // Mask 31 is all five dice. Only the first decision of a turn has two rolls left, so
            // the rest of the turn follows the ranking.
            choice = {0, 31, 0};
        }
        // Both the loss and the recorded copy need the position as it was when the choice was
        // made, so they come before the changes to p below.
        game.loss += advice.choices[0].expected - ChoiceValue(&p, &choice);
        game.decisions.push_back({1, p, choice});
        if (choice.scoreRow) {
            // Scored before the dice are replaced for the next turn, as the points depend on the
            // faces still in p.
            int points = (int)FacesScore(p.faces, choice.scoreRow);
            int category = RowCategory(choice.scoreRow);
            p.filled |= 1u << category;
            p.points += points;
            if (category < 6) p.subtotal += points;
            p.rollsLeft = 2;
            for (int& face : p.faces) face = dice.next();
            ++filled;
        } else {
            for (int die = 0; die < 5; ++die)
                if (choice.rollDice & (1 << die)) p.faces[die] = dice.next();
            p.rollsLeft--;
        }
    }
    // The points gathered in play leave the bonus out, so it is added once here: an upper subtotal
    // of 64 earns 50, one of 63 nothing.
    game.score = p.points + (p.subtotal >= 64 ? 50 : 0);
    return game;
}

// The pointers lead into the game's own vector, so the game must outlive them and its decisions
// must not grow meanwhile.
std::vector<const AdvisorDecision*> pointers(const PlayedGame& game) {
    std::vector<const AdvisorDecision*> out;
    for (const AdvisorDecision& decision : game.decisions) out.push_back(&decision);
    return out;
}

void expect_adds_up(const GameLuck& luck) {
    for (int decimals : {1, 4, 6}) {
        // In whole units the sum must hold exactly, so luck absorbs the rounding. With one
        // decimal, 284.58 expected, 12.34 lost and a final 250 become 2846, 123 and 2500, leaving
        // luck at -223 units, or -22.3 against a true -22.24.
        LuckUnits units = RoundLuck(luck, decimals);
        EXPECT_EQ(units.final, units.expected - units.lost + units.luck) << decimals;
        // Luck is the rest of the figures as printed: within the rounding of
        // the two it is made from.
        EXPECT_LE(std::fabs(units.luck / std::pow(10.0, decimals) - luck.luck), std::pow(10.0, -decimals));
    }
}

TEST(Luck, TheFirstRankedChoicesLoseNothing) {
    for (unsigned long long seed : {1ull, 2ull, 3ull}) {
        PlayedGame game = play(Policy::FirstRanked, seed);
        GameLuck luck;
        ASSERT_TRUE(LuckOfDecisions(pointers(game), &luck));
        // Compared exactly, not nearly: the choice valued is the very one ranked first, so no
        // rounding residue is accepted.
        EXPECT_EQ(luck.lost, 0.0) << seed;
        EXPECT_EQ(luck.final, game.score) << seed;
        EXPECT_NEAR(luck.expected, kFreshGame, 1e-6);
        EXPECT_DOUBLE_EQ(luck.luck, game.score - luck.expected) << seed;
        expect_adds_up(luck);
    }
}

// Other play loses what the advice says each decision costs, and the luck
// is what remains of the score.
TEST(Luck, OtherPlayLosesWhatEachDecisionCost) {
    for (Policy policy : {Policy::FirstEmptyRowAtOnce, Policy::RollAllOnceThenFirstRanked}) {
        PlayedGame game = play(policy, 11);
        GameLuck luck;
        ASSERT_TRUE(LuckOfDecisions(pointers(game), &luck));
        // Makes sure the policy really strays from best play; otherwise the next check could pass
        // by comparing zero with zero.
        EXPECT_GT(luck.lost, 1.0);
        EXPECT_NEAR(luck.lost, game.loss, 1e-9);
        EXPECT_EQ(luck.final, game.score);
        EXPECT_NEAR(luck.final, luck.expected - luck.lost + luck.luck, 1e-9);
        expect_adds_up(luck);
    }
}

// From a fresh game's value, after each decision, to the final score.
TEST(Luck, TheCurveRunsFromTheExpectedToTheFinalScore) {
    PlayedGame game = play(Policy::RollAllOnceThenFirstRanked, 5);
    std::vector<double> curve = ExpectedScoreCurve(pointers(game));
    // One point for the start and one after each decision, so curve[1] belongs to the opening
    // decision, which under this policy rolls all five dice.
    ASSERT_EQ(curve.size(), game.decisions.size() + 1);
    EXPECT_NEAR(curve.front(), kFreshGame, 1e-6);
    EXPECT_DOUBLE_EQ(curve.back(), game.score);
    // Rolling every die at the opening is worth less than the best play.
    AdvisorAdvice opening;
    AdviseOn(&game.decisions[0].position, &opening);
    EXPECT_LT(curve[1], opening.expected - 1e-3);
}

TEST(Luck, OnlyAWholeGameHasFigures) {
    PlayedGame game = play(Policy::FirstRanked, 4);
    // One list lacks the decision that fills the last row, the other the opening one. Either gap
    // must be refused, and so must an empty list.
    std::vector<const AdvisorDecision*> all = pointers(game), unfinished = all, late = all;
    unfinished.pop_back();
    late.erase(late.begin());
    GameLuck luck;
    EXPECT_FALSE(LuckOfDecisions(unfinished, &luck));
    EXPECT_FALSE(LuckOfDecisions(late, &luck));
    EXPECT_FALSE(LuckOfDecisions({}, &luck));
    EXPECT_TRUE(ExpectedScoreCurve(late).empty());
}

TEST(Luck, UnitsReadAsDecimals) {
    // The number is in units of the last decimal: -99709 with four decimals is -9.9709. The flag
    // puts a plus before positive values but not before zero, and 5 with two decimals needs a
    // padding zero to read 0.05.
    EXPECT_EQ(UnitsText(-99709, 4, true), "-9.9709");
    EXPECT_EQ(UnitsText(51, 1, true), "+5.1");
    EXPECT_EQ(UnitsText(5, 2, false), "0.05");
    EXPECT_EQ(UnitsText(0, 1, true), "0.0");
    EXPECT_EQ(UnitsText(2846, 1, false), "284.6");
}

// Games recorded by the real program, rows chosen in sheet order with a
// roll of one or two dice before some of them.
std::string recorded_game(unsigned seed) {
    std::string script = "# seed " + std::to_string(seed) + "\ntap 1025\n";
    // The two conditions are independent, so a row gets no roll, one or two, never more than a
    // turn allows. With seed 3, i = 0 meets neither, while i = 1 gives 4 for both and rolls twice:
    // first with 1004, then with 1004 and 1001.
    for (int i = 0; i < 15; ++i) {
        if ((i + seed) % 3 != 0) script += "tap " + std::to_string(1000 + (i + seed) % 5) + "\ntap 1005\n";
        if ((i + seed) % 4 == 0) script += "tap 1004\ntap 1001\ntap 1005\n";
        script += "tap " + std::to_string(kRows[i]) + "\ntap 1005\n";
    }
    return script;
}

class RecordedLuck : public ::testing::Test {
protected:
    test::Run review(const std::string& script, bool json) {
        // A best score out of reach: the game ends without a celebration.
        std::filesystem::create_directories(home_.path() + "/config/quintroce");
        // The hexadecimal 3e7 is 999. The stream is a temporary that closes at the end of the
        // statement, so the file is complete before the program starts; the script below is
        // written the same way and replaces that of an earlier call.
        std::ofstream(home_.path() + "/config/quintroce/registry.reg")
            << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"
            << "\"HighScore\"=dword:000003e7\n";
        std::ofstream(home_.path() + "/game.txt") << script;
        setenv("XDG_CACHE_HOME", shared_cache_home().c_str(), 1);
        std::vector<std::string> args = {"--review", home_.path() + "/game.txt"};
        if (json) args.push_back("--json");
        return test::run_executable(args, home_.path());
    }
    test::TempDir home_;
};

// Whole millionths let printed figures be added and compared exactly. Rounding, not truncating,
// matters because a product may land just below the whole number meant.
long long micro(double value) { return std::llround(value * 1e6); }

TEST_F(RecordedLuck, TheFiguresAddUpExactlyAsPrinted) {
    for (unsigned seed : {3u, 8u}) {
        const std::string script = recorded_game(seed);
        test::Run json_run = review(script, true);
        ASSERT_EQ(json_run.status, 0) << json_run.err;
        json::Value parsed = json::parse(json_run.out);
        const json::Value& game = parsed["review"]["games"][0];
        // Checked first, because the figures read below exist only for a finished game.
        ASSERT_EQ(game["end"].string(), "finished") << json_run.out;
        ASSERT_TRUE(game["luck"].is_number());
        EXPECT_EQ(micro(game["score"].number()),
                  micro(game["expected_at_start"].number()) - micro(game["total_loss"].number()) +
                      micro(game["luck"].number()));
        // The last decision's value is the final score: the curve ends there.
        const json::Array& decisions = game["decisions"].array();
        EXPECT_EQ(micro(decisions.back()["expected"].number()), micro(game["score"].number()));

        test::Run words = review(script, false);
        ASSERT_EQ(words.status, 0) << words.err;
        const size_t at = words.out.find("game 1: 284.5804 expected, ");
        ASSERT_NE(at, std::string::npos) << words.out;
        double expected = 0, lost = 0, luck = 0;
        // The result 3 means that all three numbers were read; %lf takes a leading plus or minus,
        // so luck of either sign parses.
        ASSERT_EQ(std::sscanf(words.out.c_str() + at, "game 1: %lf expected, %lf lost, luck %lf", &expected, &lost,
                              &luck), 3);
        // The same sum at the four decimals of the words, which are rounded separately from the
        // six of the JSON.
        EXPECT_EQ(std::llround(game["score"].number() * 1e4),
                  std::llround(expected * 1e4) - std::llround(lost * 1e4) + std::llround(luck * 1e4));
        char total[64];
        std::snprintf(total, sizeof total, "game 1: total expected loss %.4f\n", lost);
        EXPECT_NE(words.out.find(total), std::string::npos) << "the total loss printed above: " << words.out;
    }
}

TEST_F(RecordedLuck, AnUnfinishedGameHasNone) {
    std::string script = recorded_game(3);
    // Cuts the script just before the last row is chosen. For seed 3 the roll ahead of it stays,
    // so the game stops in the middle of its fifteenth turn with 14 rows filled.
    script = script.substr(0, script.rfind("tap 1021"));
    test::Run json_run = review(script, true);
    ASSERT_EQ(json_run.status, 0) << json_run.err;
    json::Value parsed = json::parse(json_run.out);
    EXPECT_EQ(parsed["review"]["games"][0]["end"].string(), "not finished");
    EXPECT_TRUE(parsed["review"]["games"][0]["luck"].is_null());
    test::Run words = review(script, false);
    EXPECT_EQ(words.out.find(" lost, luck "), std::string::npos) << words.out;
}

}  // namespace
