// The tentative score: placed by a category tap, moved by another, removed
// by a die tap or a tap on the window, committed by Play, reset by New game.
#include <gtest/gtest.h>

#include "game/scoring.h"
#include "turn_fixture.h"

namespace turn {
namespace {

class Tentative : public TurnTest {
protected:
    void SetUp() override {
        game.tap(NewGameButton);
        // Set after New game, whose opening roll would otherwise replace these faces. Each test
        // thus starts at roll count 1 with three threes, worth 3 + 3 + 3 = 9 in row 1008.
        game.set_dice("33345");
    }
    // Both fields are checked because a score is pending only when the flag is set and the
    // category names its row; removal must reset the two together.
    void expect_none() {
        EXPECT_EQ(AppState.ScorePending, 0);
        EXPECT_EQ(AppState.PendingCategory, 0u);
    }
};

TEST_F(Tentative, ACategoryTapShowsTheScoreAndOffersScore) {
    game.tap(1008);
    EXPECT_EQ(row(1008), u"Threes\t9");
    EXPECT_EQ(AppState.ScorePending, 1);
    EXPECT_EQ(AppState.PendingCategory, 1008u);
    EXPECT_EQ(caption(), u"Score");
    EXPECT_TRUE(play_enabled());
}

TEST_F(Tentative, ASecondEmptyRowTakesItOver) {
    game.tap(1008);
    game.tap(1015);
    EXPECT_EQ(row(1008), u"Threes");
    // The expected number comes from CategoryScore itself, so this checks that the row shows the
    // computed score, not the scoring rule.
    EXPECT_EQ(row(1015), row_text(u"Three Of A Kind", CategoryScore(game.main(), 1015)));
    EXPECT_EQ(AppState.PendingCategory, 1015u);
    EXPECT_EQ(caption(), u"Score");
}

TEST_F(Tentative, TheSameRowOrAFilledRowOnlyResetsTheBannerCount) {
    score_turn(1006, "11234");
    // Play in score_turn also opens the next turn with a roll, so the faces must be set again
    // before row 1008 can earn 9.
    game.set_dice("33345");
    game.tap(1008);
    // 1008 holds the pending score and 1006 a committed one, so the loop covers both kinds of
    // filled row.
    for (int id : {1008, 1006}) {
        SCOPED_TRACE(id);
        AppState.BannerTaps = 3;
        game.tap(id);
        EXPECT_EQ(AppState.BannerTaps, 0);
        EXPECT_EQ(row(1006), u"Ones\t2");
        EXPECT_EQ(row(1008), u"Threes\t9");
        EXPECT_EQ(AppState.PendingCategory, 1008u);
        EXPECT_EQ(caption(), u"Score");
    }
}

TEST_F(Tentative, TotalRowsOnlyResetTheBannerCount) {
    game.tap(1008);
    for (int id : {BonusRow, SubTotalRow, ScoreRow}) {
        SCOPED_TRACE(id);
        // A nonzero start makes the reset visible; it is repeated for each row because the
        // previous tap left the count at 0.
        AppState.BannerTaps = 3;
        game.tap(id);
        EXPECT_EQ(AppState.BannerTaps, 0);
        EXPECT_EQ(row(1008), u"Threes\t9");
        // The total rows stay empty while the 9 is only pending; they take it in when Play
        // commits.
        EXPECT_FALSE(row_filled(id));
        EXPECT_EQ(caption(), u"Score");
    }
}

TEST_F(Tentative, ADieTapRemovesItAndPicksTheDie) {
    game.tap(1008);
    game.tap(1002);
    EXPECT_EQ(row(1008), u"Threes");
    expect_none();
    EXPECT_TRUE(picked(1002));
    EXPECT_EQ(caption(), u"Roll 2");
}

TEST_F(Tentative, ADieTapAfterTheThirdRollLeavesItInPlace) {
    // Two rerolls bring the count from 1 to 3. A die is picked each time because Play is disabled
    // while none is.
    for (int roll = 0; roll < 2; ++roll) {
        game.tap(1000);
        game.tap(PlayButton);
    }
    game.set_dice("33345");
    game.tap(1008);
    game.tap(1002);
    EXPECT_EQ(row(1008), u"Threes\t9");
    EXPECT_EQ(AppState.PendingCategory, 1008u);
    EXPECT_FALSE(picked(1002));
    EXPECT_EQ(caption(), u"Score");
}

// Outside the squares the tap only removes the score: Play keeps "Score"
// and, pressed, works as a roll of the (unpicked) dice.
TEST_F(Tentative, ATapOnTheWindowRemovesItButLeavesPlay) {
    game.tap(1008);
    tap_client(115, 20);  // the window's own surface, between the banner and Play
    EXPECT_EQ(row(1008), u"Threes");
    expect_none();
    EXPECT_EQ(caption(), u"Score");
    EXPECT_TRUE(play_enabled());
    uint64_t start = game.now_ms();
    std::u16string faces = dice();
    // The count still rises from 1 to 2, so this press uses up a roll although the faces and the
    // clock stay put.
    game.tap(PlayButton);
    EXPECT_EQ(AppState.RollCount, 2);
    EXPECT_EQ(dice(), faces) << "no die was picked";
    EXPECT_EQ(game.now_ms(), start) << "nothing rolled";
    EXPECT_EQ(caption(), u"Pick Dice or Score");
    EXPECT_FALSE(row_filled(1008));
}

TEST_F(Tentative, PlayCommitsItAndNewGameClearsEveryRow) {
    game.tap(1008);
    game.tap(PlayButton);
    EXPECT_EQ(row(1008), u"Threes\t9");
    // Row 1008 is the only one committed, so the total equals its 9.
    EXPECT_EQ(row_score(ScoreRow), 9);
    expect_none();
    game.set_dice("66666");
    // Leaves row 1021 pending beside the committed row 1008, so New game has to clear one score of
    // each kind.
    game.tap(1021);
    game.tap(NewGameButton);
    expect_none();
    EXPECT_EQ(row(1008), u"Threes");
    EXPECT_EQ(row(1021), u"Quintro");
    EXPECT_EQ(caption(), u"Pick Dice or Score");
}

TEST_F(Tentative, CategoryTapsAreIgnoredOnceTheGameHasEnded) {
    reach_last_commit();
    commit_without_best();
    ASSERT_EQ(AppState.RollCount, GameOverMark);
    // Kept for comparison, since the final commit leaves a score in this row that later taps must
    // not change.
    std::u16string quintro = row(QuintroRow);
    game.tap(1008);
    game.tap(QuintroRow);
    expect_none();
    EXPECT_EQ(row(QuintroRow), quintro);
    EXPECT_EQ(caption(), u"Tap Play Button");
    EXPECT_FALSE(play_enabled());
}

TEST_F(Tentative, ACommandWithANotificationCodeOnlyResetsTheBannerCount) {
    AppState.BannerTaps = 5;
    // The high word of wParam is the notification code, and a plain click carries BN_CLICKED,
    // which is 0. The messages go straight to the main window with nonzero codes, one for a row
    // and one for a die, so neither counts as a tap.
    SendMessageW(game.main(), WM_COMMAND, MAKEWPARAM(1008, BN_DOUBLECLICKED), 0);
    SendMessageW(game.main(), WM_COMMAND, MAKEWPARAM(1002, 1), 0);
    EXPECT_EQ(AppState.BannerTaps, 0);
    EXPECT_EQ(row(1008), u"Threes");
    EXPECT_FALSE(picked(1002));
}

}  // namespace
}  // namespace turn
