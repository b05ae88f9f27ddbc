// Play without motion (the stored ReduceMotion): the same dice from the same
// seed, one rattle and one drawn face per rolled die, no pauses between
// faces, and no celebration after the fanfare.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "app/reduced_motion.h"
#include "dice/die_control.h"
#include "gdi/dc.h"
#include "gdi/icon_draws.h"
#include "scripted_game.h"
#include "turn_fixture.h"

namespace turn {
namespace {

constexpr double kSync = 262148;  // SND_RESOURCE

// A home whose store holds ReduceMotion = `value` before the program starts.
void store_reduce_motion(const std::string& home, int value) {
    const std::string dir = home + "/config/quintroce";
    mkdir((home + "/config").c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    char line[64];
    std::snprintf(line, sizeof line, "\"ReduceMotion\"=dword:%08x\n", value);
    std::ofstream(dir + "/registry.reg", std::ios::binary)
        << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"
        << line << "\n";
}

ScriptedGame play_still(const std::string& script, unsigned long long seed = 1, int value = 1) {
    test::TempDir home;
    store_reduce_motion(home.path(), value);
    return play_script(script, seed, home.path());
}

std::string dice_of(const ScriptedGame& g, int dump) {
    std::string faces;
    for (int id = 1000; id < 1005; ++id) faces += g.text(id, dump);
    return faces;
}

std::vector<double> times_of(const std::vector<Sound>& sounds, const std::string& name, double from = 0) {
    std::vector<double> times;
    for (const Sound& s : sounds)
        if (s.name == name && s.t >= from) times.push_back(s.t);
    return times;
}

bool any_bounce(const std::vector<Sound>& sounds) { return std::any_of(sounds.begin(), sounds.end(), is_bounce); }

// An opening roll, a roll of two dice and one of three, each dumped.
const std::string kRolls =
    "wait 100\ntap 1025\ndump\ntap 1001\ntap 1003\ntap 1005\ndump\ntap 1000\ntap 1002\ntap 1004\ntap 1005\ndump\n";

TEST(ReducedMotion, RollsGiveTheSameDiceWithOneRattlePerDieAndNoPausesBetweenFaces) {
    struct Case {
        unsigned long long seed;
        int value;  // any nonzero value asks for no motion
    };
    for (Case c : {Case{1, 1}, Case{5, 1}, Case{42, 2}}) {
        SCOPED_TRACE(c.seed);
        ScriptedGame moving = play_script(kRolls, c.seed);
        ScriptedGame still = play_still(kRolls, c.seed, c.value);
        ASSERT_EQ(moving.run.status, 0) << moving.run.err;
        ASSERT_EQ(still.run.status, 0) << still.run.err;
        ASSERT_EQ(still.dumps.size(), 3u);

        struct Roll {
            int dump;
            size_t dice;
        };
        double start = 100;
        size_t before = 0;
        for (Roll r : {Roll{0, 5}, Roll{1, 2}, Roll{2, 3}}) {
            SCOPED_TRACE(r.dump);
            EXPECT_EQ(dice_of(still, r.dump), dice_of(moving, r.dump)) << "the same draws in the same order";
            // The tumbling roll rattles four to seven times a die.
            std::vector<double> tumbling = times_of(moving.sounds(r.dump), "DiceRoll", 0);
            std::vector<double> rattles = times_of(still.sounds(r.dump), "DiceRoll", start);
            ASSERT_EQ(rattles.size(), r.dice);
            EXPECT_EQ(times_of(still.sounds(r.dump), "DiceRoll").size(), before + r.dice) << "no other rattles";
            before += r.dice;
            EXPECT_GE(tumbling.size(), 4 * before);
            // Only the pause after each die's roll remains (and, for a new
            // turn, the one before its first die).
            EXPECT_EQ(rattles.front(), start + (r.dump == 0 ? 20 : 0));
            for (size_t i = 1; i < rattles.size(); ++i) EXPECT_EQ(rattles[i] - rattles[i - 1], 20) << i;
            const double end = still.dump(r.dump)["time_ms"].number();
            EXPECT_EQ(end, rattles.back() + 20);
            start = end;
        }
    }
}

TEST(ReducedMotion, ZeroKeepsTheMotion) {
    ScriptedGame moving = play_script(kRolls, 5);
    ScriptedGame zero = play_still(kRolls, 5, 0);
    ASSERT_EQ(zero.run.status, 0) << zero.run.err;
    EXPECT_EQ(zero.dump()["time_ms"].number(), moving.dump()["time_ms"].number());
    EXPECT_EQ(times_of(zero.sounds(), "DiceRoll").size(), times_of(moving.sounds(), "DiceRoll").size());
}

// With motion the celebration would run until a tap, and the script would
// never end (status 3); without, the game is idle once the fanfare is over.
TEST(ReducedMotion, ANewBestSoundsTheFanfareAndSkipsTheCelebration) {
    ScriptedGame g = play_still(whole_game() + "dump\ntap 1025\ndump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    ASSERT_EQ(g.dumps.size(), 2u);
    std::vector<Sound> sounds = g.sounds(0);
    std::vector<Sound> fanfare;
    std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(fanfare),
                 [](const Sound& s) { return s.name == "HIGHSCORE"; });
    ASSERT_EQ(fanfare.size(), 1u);
    EXPECT_EQ(fanfare[0].flags, kSync);
    EXPECT_FALSE(any_bounce(g.sounds()));
    EXPECT_EQ(g.dump(0)["time_ms"].number(), fanfare[0].t + kHighScoreMs) << "no celebration's pause";
    EXPECT_GT(g.stored("HighScore", 0), 0);
    EXPECT_EQ(g.text(1005, 0), "Tap Play Button");
    EXPECT_EQ(g.text(1005), "Pick Dice or Score") << "the next tap starts a game at once";
}

TEST(ReducedMotion, TheBannerGestureSoundsWithoutTheCelebration) {
    const std::string eight = "tap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\ntap 1028\n";
    ScriptedGame g = play_still(eight + "dump\n");
    ASSERT_EQ(g.run.status, 0) << g.run.err;
    std::vector<Sound> sounds = g.sounds();
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].name, "HighScore");
    EXPECT_EQ(g.dump()["time_ms"].number(), sounds[0].t + kHighScoreMs);
}

// In the test process: which faces a die draws while it rolls.
class ReducedMotionDraws : public TurnTest {
protected:
    struct Draw {
        int die;
        HICON icon;
    };
    // The icons drawn into the dice's windows while a die rolls.
    std::vector<Draw> rolling_draws(const std::function<void()>& act) {
        std::vector<Draw> draws;
        win::gdi::observe_icon_draws([&](HDC dc, HICON icon, const RECT&) {
            HWND window = win::gdi::dc_window(dc);
            if (!AppState.Rolling || !window) return;
            int id = GetDlgCtrlID(window);
            if (id >= FirstDie && id < FirstDie + DiceCount) draws.push_back({id, icon});
        });
        act();
        win::gdi::observe_icon_draws({});
        return draws;
    }
    HICON face_icon(int die) { return GetFaceIcon(game.text(die)[0] - u'1'); }
};

TEST_F(ReducedMotionDraws, ARollDrawsOnlyTheFaceEachDieLandsOn) {
    // The tumbling roll draws four to seven faces a die.
    std::vector<Draw> tumbling = rolling_draws([&] { game.tap(NewGameButton); });
    EXPECT_GE(tumbling.size(), 4u * DiceCount);

    AppState.ReduceMotion = 1;
    ASSERT_TRUE(MotionReduced());
    const uint64_t start = game.now_ms();
    std::vector<Draw> still = rolling_draws([&] { game.tap(NewGameButton); });
    ASSERT_EQ(still.size(), static_cast<size_t>(DiceCount));
    for (int i = 0; i < DiceCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(still[i].die, FirstDie + i);
        EXPECT_EQ(still[i].icon, face_icon(FirstDie + i));
    }
    EXPECT_EQ(game.now_ms() - start, 20u + 20u * DiceCount) << "only the pauses between dice";

    game.tap(FirstDie + 3);
    std::vector<Draw> one = rolling_draws([&] { game.tap(PlayButton); });
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].die, FirstDie + 3);
    EXPECT_EQ(one[0].icon, face_icon(FirstDie + 3));
}

}  // namespace
}  // namespace turn
