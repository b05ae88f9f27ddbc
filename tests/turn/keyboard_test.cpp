// Keyboard play through the executable: each key of the main window does
// exactly what its tap does, or nothing where no tap could; keys pressed
// during a roll wait for it; any key stops the celebration; and a whole game
// needs no stylus.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "scripted_game.h"

namespace turn {
namespace {

// What the player sees and hears: every control of the main window, the
// sounds, the store and the program's clock. (Not the focus, which a tap
// gives to the control it hits and a key leaves where it is.)
std::string seen(const ScriptedGame& g, int index = -1) {
    std::ostringstream out;
    const json::Value& d = g.dump(index);
    out << "time " << d["time_ms"].number() << "\n";
    for (const json::Value& window : d["windows"].array()) {
        out << "window " << window["text"].string() << "\n";
        for (const json::Value& c : window["children"].array()) {
            out << c["id"].number() << " '" << c["text"].string() << "' visible " << c["visible"].boolean()
                << " enabled " << c["enabled"].boolean();
            if (c.has("check")) out << " check " << c["check"].number();
            out << " at " << c["rect"][0].number() << "," << c["rect"][1].number() << "\n";
        }
    }
    for (const Sound& s : g.sounds(index)) out << s.t << " " << s.name << "\n";
    for (const auto& [key, values] : d["store"].object())
        for (const auto& [name, value] : values.object()) out << name << "=" << value.number() << "\n";
    return out.str();
}

std::vector<Sound> named(const std::vector<Sound>& sounds, const std::string& name) {
    std::vector<Sound> out;
    std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(out), [&](const Sound& s) { return s.name == name; });
    return out;
}

int score_of(const std::string& row_text) {
    size_t tab = row_text.find('\t');
    return tab == std::string::npos ? -1 : std::stoi(row_text.substr(tab + 1));
}

constexpr int kRows[15] = {1006, 1007, 1008, 1009, 1010, 1011, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021};

// Every category row filled, and the Score row the sum of them and the bonus.
void expect_whole_sheet(const ScriptedGame& g, int index = -1) {
    int upper = 0, lower = 0;
    for (int row : kRows) {
        int score = score_of(g.text(row, index));
        EXPECT_GE(score, 0) << row << " '" << g.text(row, index) << "'";
        (row <= 1011 ? upper : lower) += std::max(score, 0);
    }
    EXPECT_EQ(score_of(g.text(1023, index)), upper + (upper > 63 ? 50 : 0) + lower);
}

struct SameAsTap {
    const char* name;
    std::string keys;
    std::string taps;
};

void PrintTo(const SameAsTap& c, std::ostream* os) { *os << c.name; }

class KeyLikeItsTap : public testing::TestWithParam<SameAsTap> {};

TEST_P(KeyLikeItsTap, LeavesTheGameAsTheTapDoes) {
    ScriptedGame by_keys = play_script(GetParam().keys + "dump\n");
    ScriptedGame by_taps = play_script(GetParam().taps + "dump\n");
    ASSERT_EQ(by_keys.run.status, 0) << by_keys.run.err;
    ASSERT_EQ(by_taps.run.status, 0) << by_taps.run.err;
    EXPECT_EQ(seen(by_keys), seen(by_taps));
}

const std::string kNew = "tap 1025\n";

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyLikeItsTap,
    testing::Values(
        SameAsTap{"DieKeysPickFromTheLeft", kNew + "key 2\nkey 5\n", kNew + "tap 1001\ntap 1004\n"},
        SameAsTap{"ADieKeyAgainUnpicks", kNew + "key 3\nkey 3\n", kNew + "tap 1002\ntap 1002\n"},
        SameAsTap{"SpaceRolls", kNew + "key 1\nkey 4\nkey space\n", kNew + "tap 1000\ntap 1003\ntap 1005\n"},
        SameAsTap{"ReturnRolls", kNew + "key 1\nkey Return\n", kNew + "tap 1000\ntap 1005\n"},
        SameAsTap{"ReturnCommits", kNew + "tap 1015\nkey Return\n", kNew + "tap 1015\ntap 1005\n"},
        SameAsTap{"DownFromNoRowTakesTheFirst", kNew + "key Down\n", kNew + "tap 1006\n"},
        SameAsTap{"RightIsDown", kNew + "key Right\nkey Right\n", kNew + "tap 1006\ntap 1007\n"},
        SameAsTap{"UpFromNoRowTakesTheLast", kNew + "key Up\n", kNew + "tap 1021\n"},
        SameAsTap{"LeftIsUp", kNew + "key Left\nkey Left\n", kNew + "tap 1021\ntap 1020\n"},
        SameAsTap{"DownSkipsFilledRows", kNew + "tap 1007\ntap 1005\ntap 1006\nkey Down\n",
                  kNew + "tap 1007\ntap 1005\ntap 1006\ntap 1008\n"},
        SameAsTap{"UpCrossesIntoTheUpperSection", kNew + "tap 1013\nkey Up\n", kNew + "tap 1013\ntap 1011\n"},
        SameAsTap{"DownFromTheLastUpperRow", kNew + "tap 1011\nkey Down\n", kNew + "tap 1011\ntap 1013\n"},
        SameAsTap{"ARowKeyAfterADieKeyStillPicks", kNew + "key 2\nkey Down\nkey 4\n",
                  kNew + "tap 1001\ntap 1006\ntap 1003\n"},
        SameAsTap{"NStartsAGame", "key n\n", kNew},
        SameAsTap{"NInTheMiddleOfAGame", kNew + "tap 1009\ntap 1005\nkey 2\nkey N\n",
                  kNew + "tap 1009\ntap 1005\ntap 1001\ntap 1025\n"},
        SameAsTap{"DieKeysAfterTheThirdRoll", kNew + "key 1\nkey space\nkey 1\nkey space\nkey 2\n",
                  kNew + "tap 1000\ntap 1005\ntap 1000\ntap 1005\ntap 1001\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoTap {
    const char* name;
    std::string before;
    std::string keys;
};

void PrintTo(const NoTap& c, std::ostream* os) { *os << c.name; }

class KeyWithoutATap : public testing::TestWithParam<NoTap> {};

// Where no tap could reach what the key stands for, the key changes
// nothing: Space and Return with Play disabled press no other button (the
// tap on New game left that button with the focus).
TEST_P(KeyWithoutATap, ChangesNothing) {
    ScriptedGame with = play_script(GetParam().before + GetParam().keys + "dump\n");
    ScriptedGame without = play_script(GetParam().before + "dump\n");
    ASSERT_EQ(with.run.status, 0) << with.run.err;
    EXPECT_EQ(seen(with), seen(without));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyWithoutATap,
    testing::Values(NoTap{"HiddenDiceBeforeTheFirstGame", "", "key 1\nkey 5\n"},
                    NoTap{"RowsBeforeTheFirstGame", "", "key Down\nkey Up\nkey Left\nkey Right\n"},
                    NoTap{"SpaceWhilePlayIsDisabled", kNew, "key space\n"},
                    NoTap{"ReturnWhilePlayIsDisabled", kNew, "key Return\n"},
                    NoTap{"DownFromTheLastOpenRow", kNew + "tap 1021\n", "key Down\nkey Right\n"},
                    NoTap{"UpFromTheFirstOpenRow", kNew + "tap 1006\n", "key Up\nkey Left\n"},
                    NoTap{"UnboundKeys", kNew, "key a\nkey Tab\nkey 6\nkey Home\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key that does nothing is no command: eight banner taps around it still
// start the gesture. A die key is the die's tap and starts the count again.
TEST(Keyboard, AKeyThatDoesNothingLeavesTheBannerCount) {
    const std::string four = "tap 1028\ntap 1028\ntap 1028\ntap 1028\n";
    const std::string stop = wait_until(kHighScoreMs + 3000) + "key a\ndump\n";
    ScriptedGame idle = play_script(four + "key 1\nkey space\nkey Down\n" + four + stop);
    ASSERT_EQ(idle.run.status, 0) << idle.run.err;
    EXPECT_EQ(named(idle.sounds(), "HighScore").size(), 1u);

    ScriptedGame reset = play_script(kNew + four + "key 1\n" + four + "dump\n");
    ASSERT_EQ(reset.run.status, 0) << reset.run.err;
    EXPECT_TRUE(named(reset.sounds(), "HighScore").empty());
}

// About's cancel is its High Score button: Escape opens the Hall of Fame,
// and Escape there closes both.
TEST(Keyboard, F1OpensAboutAndTheKeyboardFindsItsWayBack) {
    ScriptedGame g = play_script(kNew + "key F1\ndump\nkey Escape\nkey Escape\ndump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    ASSERT_EQ(g.dumps.size(), 2u);
    const json::Value& open = g.dump(0);
    ASSERT_EQ(open["windows"].array().size(), 2u);
    EXPECT_EQ(open["windows"][0]["text"].string(), "About QuintroCE");
    EXPECT_EQ(open["foreground"].number(), open["windows"][0]["hwnd"].number());
    const json::Value& closed = g.dump(1);
    ASSERT_EQ(closed["windows"].array().size(), 1u);
    EXPECT_EQ(closed["windows"][0]["text"].string(), "QuintroCE!");
    EXPECT_EQ(g.text(1005), "Pick Dice or Score") << "the game goes on";
}

// Escape is the dialog manager's cancel, also once Play has disabled itself
// under the focus it had from its tap.
TEST(Keyboard, EscapeAfterAPlayTapEndsTheProgram) {
    test::TempDir home;
    ScriptedGame g = play_script(kNew + "tap 1001\ntap 1005\nkey Escape\ndump\n", 1, home.path());
    EXPECT_EQ(g.run.status, 0) << g.run.err;
    EXPECT_TRUE(g.dumps.empty()) << "the program went on after Escape";
    ScriptedGame next = play_script("dump\n", 1, home.path());
    EXPECT_EQ(next.stored("SoundOff"), 0) << "the exit path saved the mute setting";
}

// Keys pressed while dice roll wait in the queue and act on the dice as the
// roll left them, as taps do.
TEST(Keyboard, KeysDuringARollWaitForIt) {
    struct Case {
        const char* name;
        std::string settled, roll;  // both at script time 0
        std::string keys, taps;
    };
    const Case cases[] = {
        {"the opening roll", "", kNew, "key 3\nkey Down\n", "tap 1002\ntap 1006\n"},
        {"a roll by Space", kNew + "key 1\n", "key space\n", "key 2\nkey space\nkey Up\n",
         "tap 1001\ntap 1005\ntap 1021\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double during = time_after(c.settled) + 40;
        const std::string before = c.settled + c.roll;
        ScriptedGame by_keys = play_script(before + wait_until(during) + c.keys + "dump\n");
        ScriptedGame by_taps = play_script(before + wait_until(during) + c.taps + "dump\n");
        ASSERT_EQ(by_keys.run.status, 0) << by_keys.run.err;
        EXPECT_EQ(seen(by_keys), seen(by_taps));
        std::vector<Sound> rattles = named(by_keys.sounds(), "DiceRoll");
        ASSERT_FALSE(rattles.empty());
        EXPECT_GT(rattles.back().t, during) << "the keys came while the dice rolled";
        EXPECT_EQ(by_keys.text(1005), "Score") << "a row took the score of the dice as they ended";
    }
}

// Any key stops the celebration, also once the last Play tap left the focus
// on a disabled button; the key then does what it does.
TEST(Keyboard, AKeyStopsTheCelebrationAfterTheGame) {
    struct Case {
        const char* key;
        const char* caption;  // after it
    };
    for (Case c : {Case{"a", "Tap Play Button"}, Case{"space", "Tap Play Button"}, Case{"n", "Pick Dice or Score"}}) {
        SCOPED_TRACE(c.key);
        const double stop_at = last_play_time("") + kHighScoreMs + 2000;
        ScriptedGame g = play_script(whole_game() + wait_until(stop_at) + "key " + c.key + "\ndump\n");
        ASSERT_EQ(g.run.status, 0) << g.run.err;
        std::vector<Sound> sounds = g.sounds();
        std::vector<Sound> bounces;
        std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(bounces), is_bounce);
        ASSERT_FALSE(bounces.empty()) << "it was celebrating";
        EXPECT_LE(bounces.back().t, stop_at + 20) << "and it stopped at the key";
        EXPECT_EQ(g.text(1005), c.caption);
    }
}

TEST(Keyboard, AKeyStopsTheBannerGestureAfterAPlayTap) {
    std::string taps = kNew + "tap 1001\ntap 1005\n";
    for (int i = 0; i < 8; ++i) taps += "tap 1028\n";
    const double stop_at = time_after(taps.substr(0, taps.rfind("tap 1028"))) + kHighScoreMs + 1500;
    ScriptedGame g = play_script(taps + wait_until(stop_at) + "key a\ndump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    std::vector<Sound> sounds = g.sounds();
    EXPECT_EQ(named(sounds, "HighScore").size(), 1u);
    std::vector<Sound> bounces;
    std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(bounces), is_bounce);
    ASSERT_FALSE(bounces.empty());
    EXPECT_LE(bounces.back().t, stop_at + 20);
}

// A second tap during the new-best fanfare (on Play, disabled by then, or on
// the window) finds the game committed: the last row keeps its score.
TEST(TheEnding, ATapDuringTheFanfareLeavesTheSheetWhole) {
    for (const char* tap : {"tap 1005\n", "click 136 106\n"}) {
        SCOPED_TRACE(tap);
        const double play = last_play_time("");
        ScriptedGame g = play_script(whole_game() + wait_until(play + 500) + tap + "wait 3000\nkey a\ndump\n");
        ASSERT_EQ(g.run.status, 0) << g.run.err;
        EXPECT_EQ(g.text(1021), "Quintro\t50");
        expect_whole_sheet(g);
        EXPECT_EQ(g.stored("HighScore"), score_of(g.text(1023)));
    }
}

// A ninth banner tap during the gesture's sound starts a count of its own:
// one sound, one celebration, one key to stop it.
TEST(TheEnding, ANinthBannerTapNeverNests) {
    std::string eight;
    for (int i = 0; i < 8; ++i) eight += "tap 1028\n";
    ScriptedGame g = play_script(eight + "wait 400\ntap 1028\nwait 3000\nkey a\ndump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    EXPECT_EQ(named(g.sounds(), "HighScore").size(), 1u);
    // The count started again after the animation: seven taps start nothing.
    ScriptedGame after = play_script(eight + "wait 400\ntap 1028\nwait 3000\nkey a\n" + eight.substr(9) + "dump\n");
    ASSERT_EQ(after.run.status, 0) << after.run.err;
    EXPECT_EQ(named(after.sounds(), "HighScore").size(), 1u);
}

// Fifteen turns by keyboard alone: re-rolls with the die keys and Space,
// rows chosen with the arrows, commits with Return, and a key to end the
// celebration of the new best score.
TEST(Keyboard, AWholeGameNeedsNoStylus) {
    std::string game = "key n\n";
    for (int turn = 0; turn < 15; ++turn) {
        if (turn % 3 == 0) game += "key 1\nkey 3\nkey space\n";
        if (turn % 4 == 1) game += "key 2\nkey 5\nkey space\nkey 4\nkey Return\n";
        game += "key Down\n";
        if (turn % 2 == 1) game += "key Down\nkey Up\n";
        if (turn == 7) game += "key Right\nkey Left\n";
        game += turn % 2 ? "key Return\n" : "key space\n";
    }
    const std::string last = game.substr(0, game.rfind("key "));
    const double stop_at = time_after(last) + kHighScoreMs + 1000;
    ScriptedGame g = play_script(game + wait_until(stop_at) + "key Escape\n" + "dump\n" + "key Down\nkey 1\ndump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    EXPECT_TRUE(g.dumps.empty()) << "Escape after the game ended the program";

    ScriptedGame kept = play_script(game + wait_until(stop_at) + "key a\ndump\nkey Down\nkey 1\nkey space\ndump\n");
    ASSERT_EQ(kept.run.status, 0) << kept.run.err;
    ASSERT_EQ(kept.dumps.size(), 2u);
    expect_whole_sheet(kept, 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(kept.text(kRows[i], 0).find('\t'), std::string::npos) << "filled in sheet order: " << kRows[i];
    EXPECT_EQ(kept.text(1005, 0), "Tap Play Button");
    EXPECT_EQ(kept.stored("GamesPlayed", 0), 1);
    EXPECT_EQ(kept.stored("HighScore", 0), score_of(kept.text(1023, 0)));
    EXPECT_EQ(seen(kept, 1), seen(kept, 0)) << "after the game no key but N changes anything";
}

}  // namespace
}  // namespace turn
