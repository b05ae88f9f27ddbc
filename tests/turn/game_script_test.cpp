// Whole games through the executable: the sounds it plays and when, what it
// stores, how the celebration ends, and how the program ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "scripted_game.h"

namespace turn {
namespace {

constexpr double kSync = 262148;   // SND_RESOURCE
constexpr double kAsync = 262149;  // SND_RESOURCE | SND_ASYNC
std::vector<Sound> named(const std::vector<Sound>& sounds, const std::string& name) {
    std::vector<Sound> out;
    for (const Sound& s : sounds)
        if (s.name == name) out.push_back(s);
    return out;
}

int score_of(const std::string& row_text) { return std::stoi(row_text.substr(row_text.find('\t') + 1)); }

TEST(GameScript, ANewBestScoreIsStoredSoundedAndCelebratedUntilATap) {
    test::TempDir home;
    ScriptedGame g = play_script(last_play_then("", kHighScoreMs + 3000) + "dump\ntap 1025\ndump\n", 1, home.path());
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    ASSERT_EQ(g.dumps.size(), 2u);

    // In the middle of the celebration: the game is over and stored.
    const int total = score_of(g.text(1023, 0));
    EXPECT_EQ(g.text(1005, 0), "Tap Play Button");
    EXPECT_FALSE(g.control(1005, 0)["enabled"].boolean());
    EXPECT_EQ(g.stored("HighScore", 0), total);
    EXPECT_EQ(g.stored("GamesPlayed", 0), 1);
    EXPECT_GT(g.stored("HighestLeftSide", 0), 0);
    EXPECT_GT(g.stored("HighestRightSide", 0), 0);

    std::vector<Sound> sounds = g.sounds(0);
    std::vector<Sound> fanfare = named(sounds, "HIGHSCORE");
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_EQ(fanfare[0].flags, kSync);
    EXPECT_TRUE(named(sounds, "GAMEOVER").empty());
    // The bounces come after the fanfare has played to its end and the
    // celebration's opening pause, each without waiting.
    std::vector<Sound> bounces;
    std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(bounces), is_bounce);
    ASSERT_FALSE(bounces.empty());
    EXPECT_GE(bounces.front().t, fanfare[0].t + kHighScoreMs + 100);
    for (const Sound& b : bounces) EXPECT_EQ(b.flags, kAsync);

    // The tap that stopped it started a new game.
    EXPECT_EQ(g.text(1005), "Pick Dice or Score");
    EXPECT_EQ(g.text(1021), "Quintro");
    EXPECT_EQ(g.text(1023), "Score");
    const double stop = g.dump(0)["time_ms"].number();
    std::vector<Sound> after;
    for (const Sound& s : g.sounds())
        if (s.t >= stop) after.push_back(s);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().name, "DiceRoll");
    for (const Sound& s : after) EXPECT_FALSE(is_bounce(s)) << s.t;

    // The same game again only equals the best: no new best, no animation
    // (the script would never end otherwise).
    ScriptedGame again = play_script(whole_game() + "dump\n", 2, home.path());
    ASSERT_EQ(again.run.status, 0) << again.run.err;
    EXPECT_EQ(score_of(again.text(1023)), total);
    std::vector<Sound> again_sounds = again.sounds();
    std::vector<Sound> end = named(again_sounds, "GAMEOVER");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].flags, kAsync);
    EXPECT_TRUE(named(again_sounds, "HIGHSCORE").empty());
    EXPECT_TRUE(std::none_of(again_sounds.begin(), again_sounds.end(), is_bounce));
    EXPECT_EQ(again.stored("HighScore"), total);
    EXPECT_EQ(again.stored("GamesPlayed"), 2);
    EXPECT_EQ(again.text(1005), "Tap Play Button");
}

TEST(GameScript, AGameAbandonedByNewGameIsNotCounted) {
    std::string script = "tap 1025\n" + dice_lines("11111") + "tap 1006\ntap 1005\ntap 1000\ntap 1005\n";
    ScriptedGame g = play_script(last_play_then(script, kHighScoreMs + 1000) + "click 136 106\ndump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    EXPECT_EQ(g.stored("GamesPlayed"), 1);
    EXPECT_EQ(g.text(1006), "Ones\t3");
}

// The exit path at any moment: the close request ends the program with
// status 0, also when it waits in the queue during the fanfare and is taken
// by the celebration's pump. Once the celebration draws, a close request
// (not input) waits until a tap stops it. A dump line after the close must
// never run.
TEST(GameScript, TheProgramEndsWithStatusZeroWheneverItIsClosed) {
    struct Case {
        const char* name;
        std::string before_close;
        std::string after_close;
    };
    const std::string eight = "tap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\n";
    const double celebrating = last_play_time("") + kHighScoreMs + 2000;
    const Case cases[] = {
        {"before the first game", "", ""},
        {"in the middle of a turn", "tap 1025\ntap 1002\n", ""},
        {"during a roll", "tap 1025\nwait 60\n", ""},
        {"during the fanfare", last_play_then("", 500), ""},
        {"during the banner gesture's sound", eight + "wait 400\n", ""},
        {"during the celebration, then a tap", whole_game() + wait_until(celebrating),
         wait_until(300) + "click 136 106\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir home;
        ScriptedGame g = play_script(c.before_close + "close\n" + c.after_close + "wait 100000\ndump\n", 1, home.path());
        EXPECT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_TRUE(g.dumps.empty()) << "the program went on after the close";
        // The exit path stored the mute setting; a game in progress is lost.
        ScriptedGame next = play_script("dump\n", 1, home.path());
        EXPECT_EQ(next.stored("SoundOff"), 0);
        EXPECT_EQ(next.text(1005), "Tap Play Button");
    }
}

// Die rolls with a fixed seed: every die shows 4 to 7 faces, one rattle a
// face 33 ms apart, 20 ms between dice and before the first.
TEST(GameScript, RollsRattleOncePerFaceAtTheirPace) {
    ScriptedGame g = play_script("wait 100\ntap 1025\ndump\ntap 1001\ntap 1003\ntap 1005\ndump\n", 5);
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    struct Case {
        int dump;
        size_t dice;
        double start;
    };
    const double play_time = g.dump(0)["time_ms"].number();
    for (Case c : {Case{0, 5, 100}, Case{1, 2, play_time}}) {
        SCOPED_TRACE(c.dump);
        std::vector<std::vector<double>> dice;
        double last = -1;
        for (const Sound& s : g.sounds(c.dump)) {
            if (s.t < c.start) continue;
            ASSERT_EQ(s.name, "DiceRoll");
            EXPECT_EQ(s.flags, kAsync);
            if (last < 0 || s.t - last != 33) dice.emplace_back();
            if (last >= 0 && s.t - last != 33) {
                EXPECT_EQ(s.t - last, 33 + 20) << "a die's settling pause";
            }
            dice.back().push_back(s.t);
            last = s.t;
        }
        ASSERT_EQ(dice.size(), c.dice);
        // A new turn pauses 20 ms after unpicking the dice.
        EXPECT_EQ(dice.front().front(), c.start + (c.dump == 0 ? 20 : 0));
        for (const auto& frames : dice) {
            EXPECT_GE(frames.size(), 4u);
            EXPECT_LE(frames.size(), 7u);
        }
        EXPECT_EQ(g.dump(c.dump)["time_ms"].number(), last + 33 + 20);
    }
}

// Play with a tentative score removed by a tap on the window rolls no die,
// but five of a kind still sounds.
TEST(GameScript, RollingNoDieStillAnnouncesFiveOfAKind) {
    std::string script = "tap 1025\n" + dice_lines("44444") + "tap 1020\nclick 136 106\ndump\ntap 1005\ndump\n";
    ScriptedGame g = play_script(script);
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    std::vector<Sound> before = g.sounds(0), after = g.sounds(1);
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after.back().name, "QUINTROSOUND");
    EXPECT_EQ(after.back().flags, kAsync);
    EXPECT_EQ(g.text(1005), "Pick Dice or Score");
}

// The eighth banner tap plays "HighScore" directly, muted or not, then the
// celebration runs; while muted its bounces are silent.
TEST(GameScript, TheBannerGestureSoundsEvenWhenMuted) {
    const std::string eight = "tap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\n";
    struct Case {
        const char* name;
        std::string setup;
        bool bounces_heard;
    };
    for (const Case& c : {Case{"muted", "tap 1029\ntap 1038\ntap 1\n", false}, Case{"sound on", "", true}}) {
        SCOPED_TRACE(c.name);
        ScriptedGame g = play_script(c.setup + eight + "wait 3000\ndump\nclick 136 106\ndump\n");
        ASSERT_EQ(g.run.status, 0) << g.run.err;
        std::vector<Sound> sounds = g.sounds();
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.front().name, "HighScore");
        EXPECT_EQ(sounds.front().flags, kSync);
        EXPECT_EQ(named(sounds, "HighScore").size(), 1u);
        EXPECT_EQ(std::any_of(sounds.begin(), sounds.end(), is_bounce), c.bounces_heard);
        EXPECT_LT(g.dump(1)["time_ms"].number() - g.dump(0)["time_ms"].number(), 20) << "the click ended it";
    }
}

// Only the eighth tap in a row counts: other commands and taps on the
// window outside an active square start the count again; New game, About
// and the active squares do not.
TEST(GameScript, TheBannerCountRestartsOnlyWhereItShould) {
    const std::string four = "tap 1028\ntap 1028\ntap 1028\ntap 1028\n";
    struct Case {
        const char* name;
        std::string between;
        bool gesture;
    };
    const Case cases[] = {
        {"New game", "tap 1025\n", true},
        {"About", "tap 1029\ntap 1\n", true},
        {"an active square", "tap 1025\nclick 121 116\nclick 121 100\n", true},
        {"a category row", "tap 1025\ntap 1015\n", false},
        {"the window's surface", "click 136 106\n", false},
        {"an inactive square", "click 121 100\n", false},
        {"a total row", "tap 1023\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedGame g = play_script(four + c.between + four + "wait 3000\nclick 136 106\ndump\n");
        ASSERT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_EQ(named(g.sounds(), "HighScore").size(), c.gesture ? 1u : 0u);
    }
}

}  // namespace
}  // namespace turn
