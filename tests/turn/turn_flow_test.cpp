// A turn of the game step by step, as the player plays it: the captions of
// Play, the picked dice, the state of the turn and the order in which a
// command's steps run (seen from inside the pauses of its rolls).
#include <gtest/gtest.h>

#include <vector>

#include "dice/rolling.h"
#include "game/scoring.h"
#include "turn_fixture.h"

namespace turn {
namespace {

using Yield = win::runtime::Yield;

class TurnFlow : public TurnTest {};

TEST_F(TurnFlow, BeforeTheFirstGameNothingButNewGameActs) {
    EXPECT_EQ(caption(), u"Tap Play Button");
    EXPECT_FALSE(play_enabled());
    EXPECT_EQ(AppState.RollCount, 1);
    EXPECT_EQ(AppState.GameStarted, 0);
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) EXPECT_FALSE(IsWindowVisible(game.control(die)));
    game.tap(1015);
    EXPECT_EQ(row(1015), u"Three Of A Kind");
    // The dice are hidden: a tap where die 1001 will be lands on the banner.
    game.tap(FirstDie + 1);
    EXPECT_EQ(AppState.BannerTaps, 1);
    tap_lower_square();
    EXPECT_EQ(AppState.BannerTaps, 0) << "an inactive square only resets the banner count";
    EXPECT_EQ(AppState.ScorePending, 0);
    EXPECT_EQ(picked_count(), 0);
    EXPECT_EQ(caption(), u"Tap Play Button");
    EXPECT_FALSE(play_enabled());
}

TEST_F(TurnFlow, AWholeTurnStepByStep) {
    // 1. New game: the opening roll, Play disabled.
    game.tap(NewGameButton);
    EXPECT_EQ(AppState.GameStarted, 1);
    EXPECT_EQ(AppState.RollCount, 1);
    EXPECT_EQ(caption(), u"Pick Dice or Score");
    EXPECT_FALSE(play_enabled());
    EXPECT_EQ(picked_count(), 0);
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) EXPECT_TRUE(IsWindowVisible(game.control(die)));

    // 2. and 3. Two dice picked: each drops, Play offers the second roll.
    RECT resting, dropped;
    GetWindowRect(game.control(1001), &resting);
    game.tap(1001);
    GetWindowRect(game.control(1001), &dropped);
    EXPECT_EQ(dropped.top - resting.top, DieDrop);
    EXPECT_TRUE(picked(1001));
    EXPECT_EQ(caption(), u"Roll 2");
    EXPECT_TRUE(play_enabled());
    game.tap(1003);
    EXPECT_TRUE(picked(1003));
    EXPECT_EQ(picked_count(), 2);
    EXPECT_EQ(caption(), u"Roll 2");

    // 4. Play rolls the two picked dice; the caption is composed before the
    // count rises, so it reads as after the opening roll.
    std::u16string before = dice();
    std::vector<std::u16string> captions_in_roll;
    std::vector<LONG> counts_in_roll;
    YieldHooks::get().watch([&](Yield kind) {
        if (kind != Yield::Sleep) return;
        captions_in_roll.push_back(caption());
        counts_in_roll.push_back(AppState.RollCount);
    });
    game.tap(PlayButton);
    YieldHooks::get().clear();
    ASSERT_FALSE(captions_in_roll.empty());
    EXPECT_EQ(captions_in_roll.front(), u"Pick Dice or Score");
    EXPECT_EQ(counts_in_roll.back(), 1) << "the count rises after the roll";
    EXPECT_EQ(AppState.RollCount, 2);
    EXPECT_EQ(caption(), u"Pick Dice or Score");
    EXPECT_FALSE(play_enabled());
    EXPECT_EQ(picked_count(), 0);
    std::u16string after = dice();
    for (int i : {0, 2, 4}) EXPECT_EQ(after[i], before[i]) << "die " << 1000 + i << " was not picked";
    GetWindowRect(game.control(1001), &dropped);
    EXPECT_EQ(dropped.top, resting.top) << "a rolled die rests again";

    // 5. A category row takes the score the dice earn there.
    LONG expected = CategoryScore(game.main(), 1015);
    game.tap(1015);
    EXPECT_EQ(row(1015), row_text(u"Three Of A Kind", expected));
    EXPECT_EQ(AppState.ScorePending, 1);
    EXPECT_EQ(AppState.PendingCategory, 1015u);
    EXPECT_EQ(caption(), u"Score");
    EXPECT_TRUE(play_enabled());

    // 6. Play commits it; the next turn opens with all five dice rolled,
    // the turn state reset first and Play disabled last.
    std::vector<LONG> pending_in_roll;
    YieldHooks::get().watch([&](Yield kind) {
        if (kind != Yield::Sleep) return;
        counts_in_roll.push_back(AppState.RollCount);
        pending_in_roll.push_back(AppState.ScorePending);
        captions_in_roll.push_back(caption());
    });
    counts_in_roll.clear();
    captions_in_roll.clear();
    game.tap(PlayButton);
    YieldHooks::get().clear();
    ASSERT_FALSE(counts_in_roll.empty());
    EXPECT_EQ(counts_in_roll.front(), 1);
    EXPECT_EQ(pending_in_roll.front(), 1) << "cleared only after the opening roll";
    EXPECT_EQ(captions_in_roll.front(), u"Score") << "Play is disabled after the roll";
    EXPECT_EQ(row(1015), row_text(u"Three Of A Kind", expected));
    EXPECT_EQ(row_score(ScoreRow), expected);
    EXPECT_EQ(AppState.RollCount, 1);
    EXPECT_EQ(AppState.ScorePending, 0);
    EXPECT_EQ(AppState.PendingCategory, 0u);
    EXPECT_EQ(caption(), u"Pick Dice or Score");
    EXPECT_FALSE(play_enabled());
    EXPECT_EQ(picked_count(), 0);
}

// Play after one, two or three rolls, and once more after the third.
TEST_F(TurnFlow, RollsAfterTheFirstSecondAndThirdRoll) {
    game.tap(NewGameButton);
    struct Step {
        LONG count_after;
        const char16_t* caption_when_picked;
        const char16_t* caption_after_roll;
    };
    const Step steps[] = {{2, u"Roll 2", u"Pick Dice or Score"}, {3, u"Roll 3", u"Select Score"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count_after);
        game.tap(1000);
        EXPECT_EQ(caption(), step.caption_when_picked);
        uint64_t start = game.now_ms();
        game.tap(PlayButton);
        EXPECT_GT(game.now_ms(), start) << "the die rolled";
        EXPECT_EQ(AppState.RollCount, step.count_after);
        EXPECT_EQ(caption(), step.caption_after_roll);
        EXPECT_FALSE(play_enabled());
    }
    // No roll is left: dice ignore taps and Play, pressed anyway, rolls
    // nothing.
    std::u16string faces = dice();
    game.tap(1000);
    EXPECT_FALSE(picked(1000));
    uint64_t start = game.now_ms();
    game.command(PlayButton);
    EXPECT_EQ(game.now_ms(), start);
    EXPECT_EQ(dice(), faces);
    EXPECT_EQ(AppState.RollCount, 3);
    EXPECT_EQ(caption(), u"Select Score");
    // Only a category row brings Play back.
    game.tap(1020);
    EXPECT_EQ(caption(), u"Score");
    EXPECT_TRUE(play_enabled());
}

TEST_F(TurnFlow, UnpickingTheLastDieAtTheSecondRollSaysSelectScore) {
    game.tap(NewGameButton);
    game.tap(1002);
    game.tap(PlayButton);
    game.tap(1004);
    EXPECT_EQ(caption(), u"Roll 3");
    game.tap(1004);
    EXPECT_EQ(caption(), u"Select Score");
    EXPECT_FALSE(play_enabled());
    game.tap(1004);
    EXPECT_EQ(caption(), u"Roll 3") << "the third roll is still possible";
}

// Every row of the turn-state table: where it starts, the event, and what
// the count, the caption and the clock (a roll takes time) show after it.
TEST_F(TurnFlow, EveryTransitionOfTheRollCount) {
    struct Case {
        const char* name;
        std::function<void(TurnFlow&)> setup;
        std::function<void(TurnFlow&)> event;
        LONG count;
        const char16_t* caption;
        bool rolled;
    };
    auto new_game = [](TurnFlow& t) { t.game.tap(NewGameButton); };
    auto reroll = [](TurnFlow& t) {
        t.game.tap(1000);
        t.game.tap(PlayButton);
    };
    auto play = [](TurnFlow& t) { t.game.command(PlayButton); };
    auto game_over = [](TurnFlow& t) {
        t.reach_last_commit();
        t.commit_without_best();
    };
    const Case cases[] = {
        {"start", [](TurnFlow&) {}, [](TurnFlow&) {}, 1, u"Tap Play Button", false},
        {"new game at 1", new_game, new_game, 1, u"Pick Dice or Score", true},
        {"new game at 3", [&](TurnFlow& t) { new_game(t), reroll(t), reroll(t); }, new_game, 1, u"Pick Dice or Score",
         true},
        {"new game at 10", game_over, new_game, 1, u"Pick Dice or Score", true},
        {"play at 1", new_game, reroll, 2, u"Pick Dice or Score", true},
        {"play at 2", [&](TurnFlow& t) { new_game(t), reroll(t); }, reroll, 3, u"Select Score", true},
        {"play at 3", [&](TurnFlow& t) { new_game(t), reroll(t), reroll(t); }, play, 3, u"Select Score", false},
        {"play at 10", game_over, play, 10, u"Tap Play Button", false},
        {"commit, sheet not full", [&](TurnFlow& t) { new_game(t), reroll(t), reroll(t), t.game.tap(1006); }, play,
         1, u"Pick Dice or Score", true},
        {"commit, sheet full", [](TurnFlow& t) { t.reach_last_commit(); }, [](TurnFlow& t) { t.commit_without_best(); },
         10, u"Tap Play Button", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for every case; the fixture's helpers act on the
        // newest one.
        game.close();
        test::Game fresh(7);
        TurnFlow& t = *this;
        c.setup(t);
        uint64_t start = game.now_ms();
        c.event(t);
        EXPECT_EQ(AppState.RollCount, c.count);
        EXPECT_EQ(caption(), c.caption);
        EXPECT_EQ(game.now_ms() > start, c.rolled);
        if (c.count != GameOverMark) {
            EXPECT_EQ(picked_count(), 0);
        }
    }
}

// New game from the end of a game: the roll runs with the old state, and
// the count is set after it.
TEST_F(TurnFlow, NewGameSetsTheCountAfterItsRoll) {
    reach_last_commit();
    commit_without_best();
    ASSERT_EQ(AppState.RollCount, GameOverMark);
    std::vector<LONG> counts;
    YieldHooks::get().watch([&](Yield kind) {
        if (kind == Yield::Sleep) counts.push_back(AppState.RollCount);
    });
    game.tap(NewGameButton);
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(counts.front(), GameOverMark);
    EXPECT_EQ(AppState.RollCount, 1);
    for (int id : kCategoryRows) EXPECT_FALSE(row_filled(id)) << id;
    EXPECT_FALSE(row_filled(ScoreRow));
}

}  // namespace
}  // namespace turn
