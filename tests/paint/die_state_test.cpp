// The picked state of a die and the row it puts the die in.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "paint/paint_fixture.h"
#include "support/game_harness.h"

namespace {

using paint_test::rect_in_main;

// Returns the stored state as it is, not reduced to 0 or 1: after a check of 2 the tests expect 2
// back.
LRESULT picked(HWND die) { return SendMessageW(die, BM_GETCHECK, 0, 0); }

TEST(DieState, DiceOfAFreshWindowAreNotPicked) {
    test::Game game;
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) EXPECT_EQ(picked(game.control(id)), 0) << id;
}

TEST(DieState, ADieCreatedLaterIsNotPicked) {
    test::Game game;
    // The window class must be registered by then, which is why the game is built first. For a
    // child window the menu argument carries the control identifier, here 2000.
    HWND die = CreateWindowExW(0, TEXT("NXDice"), TEXT("3"), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 150, 5, 16, 16,
                             game.main(), (HMENU)2000, AppState.Instance, nullptr);
    ASSERT_NE(die, nullptr);
    EXPECT_EQ(picked(die), 0);
    DestroyWindow(die);
}

struct SetCheckCase {
    LONG before;  // state set first
    WPARAM state;
    LONG drop;    // expected top edge below the resting row
};

void PrintTo(const SetCheckCase& c, std::ostream* os) { *os << c.before << " then " << c.state; }

class DieSetCheck : public ::testing::TestWithParam<SetCheckCase> {};

// Each case sets a first state and then the tested one, so repeated states are covered too. The
// drop counts from the resting row, not from the die's last position: 1 after 1 must give DieDrop,
// not twice that.
TEST_P(DieSetCheck, StoresTheStateAndMovesTheDie) {
    const SetCheckCase c = GetParam();
    test::Game game;
    game.command(NewGameButton);
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) {
        HWND die = game.control(id);
        SendMessageW(die, BM_SETCHECK, (WPARAM)c.before, 0);
        // Taken after the first message, so that the comparison below shows whether the second one
        // shifted the die sideways.
        const LONG x = rect_in_main(die).left;

        EXPECT_EQ(SendMessageW(die, BM_SETCHECK, c.state, 0), 0);

        EXPECT_EQ(picked(die), (LRESULT)c.state) << id;
        RECT r = rect_in_main(die);
        EXPECT_EQ(r.left, x) << id;
        EXPECT_EQ(r.top, AppState.DieRowOrigin.y + c.drop) << id;
        EXPECT_EQ(r.right - r.left, DieSize) << id;
        EXPECT_EQ(r.bottom - r.top, DieSize) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(States, DieSetCheck,
                         ::testing::Values(SetCheckCase{0, 1, DieDrop}, SetCheckCase{1, 1, DieDrop},
                                           SetCheckCase{1, 0, 0}, SetCheckCase{0, 0, 0},
                                           // Only 1 lowers a die: 2 reads back as picked but rests.
                                           SetCheckCase{1, 2, 0}, SetCheckCase{0, 2, 0}));

// No new game is started, so BM_SETCHECK is what must bring each die to DieSize and to the resting
// row. The left edge has to stay where the template put it, and for the first die that must equal
// DieRowOrigin.x.
TEST(DieState, TheFirstMoveSquaresATemplateDieInTheRestingRow) {
    test::Game game;  // dice still hidden, at their template size
    for (int id = FirstDie; id < FirstDie + DiceCount; ++id) {
        HWND die = game.control(id);
        const LONG x = rect_in_main(die).left;
        SendMessageW(die, BM_SETCHECK, 0, 0);
        RECT r = rect_in_main(die);
        EXPECT_EQ(r.left, x) << id;
        EXPECT_EQ(r.top, AppState.DieRowOrigin.y) << id;
        EXPECT_EQ(r.right - r.left, DieSize) << id;
        EXPECT_EQ(r.bottom - r.top, DieSize) << id;
    }
    EXPECT_EQ(rect_in_main(game.control(FirstDie)).left, AppState.DieRowOrigin.x);
}

TEST(DieState, OtherMessagesReachTheButtonProcedure) {
    test::Game game;
    game.command(NewGameButton);
    HWND die = game.control(FirstDie + 2);
    SetWindowTextW(die, TEXT("5"));
    EXPECT_EQ(game.text(FirstDie + 2), u"5");
    // The control at OnesRow serves as the reference: a die must answer this message as that
    // control does, whatever the value is.
    EXPECT_EQ(SendMessageW(die, WM_GETDLGCODE, 0, 0), SendMessageW(game.control(OnesRow), WM_GETDLGCODE, 0, 0));
    // A tap is an ordinary click: the turn controller picks the die.
    game.tap(FirstDie + 2);
    EXPECT_EQ(picked(die), 1);
    EXPECT_EQ(rect_in_main(die).top, AppState.DieRowOrigin.y + DieDrop);
}

}  // namespace
