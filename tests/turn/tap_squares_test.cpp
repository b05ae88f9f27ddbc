// The two tap squares over the banner's boxes, tapped on the screen as a
// player does: the banner lets those taps through to the main window, and
// reports every other tap on it as its own command.
#include <gtest/gtest.h>

#include "dice/rolling.h"
#include "game/turn_controller.h"
#include "turn_fixture.h"

namespace turn {
namespace {

enum class Hit { Upper, Lower, Banner };

struct Point {
    int x, y;  // client coordinates of the main window
    Hit hit;
};

// The squares' corners (inclusive) and the pixels just outside them.
const Point kPoints[] = {
    {95, 8, Hit::Upper},    {106, 8, Hit::Upper},   {95, 19, Hit::Upper},   {106, 19, Hit::Upper},
    {100, 13, Hit::Upper},  {95, 24, Hit::Lower},   {106, 24, Hit::Lower},  {95, 35, Hit::Lower},
    {106, 35, Hit::Lower},  {100, 29, Hit::Lower},  {94, 13, Hit::Banner},  {107, 13, Hit::Banner},
    {100, 7, Hit::Banner},  {100, 20, Hit::Banner}, {100, 23, Hit::Banner}, {100, 36, Hit::Banner},
    {94, 29, Hit::Banner},  {107, 29, Hit::Banner}, {20, 40, Hit::Banner},
};

class TapSquares : public TurnTest {};

TEST_F(TapSquares, ActiveSquaresAndTheBannerAroundThem) {
    game.tap(NewGameButton);
    for (const Point& p : kPoints) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // Start from two picked dice and a banner count of 3.
        UnpickAll();
        game.tap(1000);
        game.tap(1003);
        AppState.BannerTaps = 3;
        tap_client(p.x, p.y);
        switch (p.hit) {
            case Hit::Upper:
                EXPECT_EQ(picked_count(), 0);
                EXPECT_EQ(caption(), u"Pick Dice or Score");
                EXPECT_FALSE(play_enabled());
                EXPECT_EQ(AppState.BannerTaps, 3);
                break;
            case Hit::Lower:
                EXPECT_EQ(picked_count(), 5);
                EXPECT_EQ(caption(), u"Roll 2");
                EXPECT_TRUE(play_enabled());
                EXPECT_EQ(AppState.BannerTaps, 3);
                break;
            case Hit::Banner:
                EXPECT_EQ(picked_count(), 2);
                EXPECT_EQ(AppState.BannerTaps, 4);
                break;
        }
    }
}

TEST_F(TapSquares, TheLowerSquarePicksWithoutRollingAndPlayRollsAll) {
    game.tap(NewGameButton);
    std::u16string faces = dice();
    uint64_t start = game.now_ms();
    tap_lower_square();
    EXPECT_EQ(dice(), faces);
    EXPECT_EQ(game.now_ms(), start);
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) {
        RECT r;
        GetWindowRect(game.control(die), &r);
        POINT origin = {r.left, r.top};
        ScreenToClient(game.main(), &origin);
        EXPECT_EQ(origin.y, AppState.DieRowOrigin.y + DieDrop) << die;
    }
    game.tap(PlayButton);
    EXPECT_EQ(AppState.RollCount, 2);
    EXPECT_EQ(picked_count(), 0);
    // At the second roll the upper square's caption follows rule 2.
    tap_lower_square();
    tap_upper_square();
    EXPECT_EQ(caption(), u"Select Score");
}

// Inactive squares (before the first game, after the third roll, after the
// end) only reset the banner count: the tap then counts as a tap on the
// window outside any square.
TEST_F(TapSquares, InactiveSquaresOnlyResetTheBannerCount) {
    struct Case {
        const char* name;
        std::function<void(TapSquares&)> setup;
    };
    const Case cases[] = {
        {"before the first game", [](TapSquares&) {}},
        {"after the third roll",
         [](TapSquares& t) {
             t.game.tap(NewGameButton);
             for (int roll = 0; roll < 2; ++roll) {
                 t.game.tap(1001);
                 t.game.tap(PlayButton);
             }
         }},
        {"after the end", [](TapSquares& t) { t.reach_last_commit(), t.commit_without_best(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.close();
        test::Game fresh(3);
        c.setup(*this);
        std::u16string before = caption();
        bool enabled = play_enabled();
        for (bool upper : {true, false}) {
            AppState.BannerTaps = 5;
            upper ? tap_upper_square() : tap_lower_square();
            EXPECT_EQ(AppState.BannerTaps, 0);
            EXPECT_EQ(picked_count(), 0);
            EXPECT_EQ(caption(), before);
            EXPECT_EQ(play_enabled(), enabled);
        }
    }
}

TEST_F(TapSquares, ATentativeScoreGoesAndTheSquareActs) {
    game.tap(NewGameButton);
    game.tap(1020);
    ASSERT_TRUE(row_filled(1020));
    tap_lower_square();
    EXPECT_FALSE(row_filled(1020));
    EXPECT_EQ(AppState.ScorePending, 0);
    EXPECT_EQ(picked_count(), 5);
    EXPECT_EQ(caption(), u"Roll 2");
}

TEST(HitTestZones, TakesBothCoordinatesAsUnsigned) {
    EXPECT_EQ(HitTestZones(MAKELPARAM(100, 13)), DeselectAllZone);
    EXPECT_EQ(HitTestZones(MAKELPARAM(100, 29)), SelectAllZone);
    EXPECT_EQ(HitTestZones(MAKELPARAM(0xFFFF, 13)), 0);  // x = -1
    EXPECT_EQ(HitTestZones(MAKELPARAM(100, 0xFFF0)), 0);
}

}  // namespace
}  // namespace turn
