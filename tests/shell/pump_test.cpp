// PumpMessages, which handles what is pending and leaves a quit request for
// the message loop, and GetControlOrigin.
#include <gtest/gtest.h>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "shell_fixtures.h"
#include "support/game_harness.h"

namespace {

using shell_test::dlu_x;
using shell_test::dlu_y;

// Posts messages to a started game, calls PumpMessages once and then inspects the queue to see
// what it left there. A quit request has to survive with its code, because the message loop ends
// only when it finds one. The remaining tests check GetControlOrigin, which returns 1 and fills in
// the point, or returns 0 and leaves it alone.
class PumpQuit : public testing::TestWithParam<int> {};

TEST_P(PumpQuit, HandlesWhatCameBeforeAndLeavesTheQuitWithItsCode) {
    test::Game game;
    // Posted, not sent, so it waits in the queue until PumpMessages takes it.
    PostMessageW(game.main(), WM_COMMAND, NewGameButton, 0);
    PostQuitMessage(GetParam());
    PumpMessages();
    EXPECT_EQ(AppState.GameStarted, 1) << "the command posted before the quit was handled";
    MSG msg;
    // No filter here: the first message found must be the quit, so nothing else may be left ahead
    // of it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(static_cast<int>(msg.wParam), GetParam());
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "one quit request, not two";
}

// -1 checks that a negative code survives the trip through the unsigned wParam and the cast back
// to int.
INSTANTIATE_TEST_SUITE_P(Codes, PumpQuit, testing::Values(0, 7, -1));

TEST(PumpMessages, LeavesTheQuitOfAnExitPathItRan) {
    test::Game game;
    PostMessageW(game.main(), WM_COMMAND, IDCANCEL, 0);
    PumpMessages();
    EXPECT_FALSE(IsWindow(game.main()));
    MSG msg;
    // PM_NOREMOVE leaves the quit in place for the GetMessageW below, which would otherwise have
    // nothing to return for.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 0u);
    // The loop that then looks finds it: GetMessageW ends the loop with 0.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
}

TEST(PumpMessages, ReturnsAtOnceWhenNothingIsPending) {
    test::Game game;
    // Clears what start-up left pending, so the call being measured meets an empty queue.
    game.pump();
    uint64_t before = game.now_ms();
    PumpMessages();
    EXPECT_EQ(game.now_ms(), before) << "no waiting, not even on the virtual clock";
    EXPECT_TRUE(IsWindow(game.main()));
}

struct Origin {
    int id;
    POINT expected;  // client pixels of the main window after start-up
};

void PrintTo(const Origin& origin, std::ostream* os) { *os << "control " << origin.id; }

class ControlOrigin : public testing::TestWithParam<Origin> {};

TEST_P(ControlOrigin, IsTheControlsCornerInTheMainWindowsClientArea) {
    test::Game game;
    // No expected coordinate is negative, so -1 can't pass for a result.
    POINT p{-1, -1};
    EXPECT_EQ(GetControlOrigin(GetParam().id, &p), 1);
    EXPECT_EQ(p.x, GetParam().expected.x);
    EXPECT_EQ(p.y, GetParam().expected.y);
}

// Template positions in dialog units turned into pixels: dlu_x(4) is 52 / 8 = 6 and dlu_y(4) is
// 112 / 16 = 7, in whole numbers. The + 1 and - 1 are start-up's own shifts of Play, New Game and
// About; for About, dlu_y(15) is 24, giving 23.
INSTANTIATE_TEST_SUITE_P(Controls, ControlOrigin,
                         testing::Values(Origin{FirstDie, {dlu_x(4), dlu_y(4)}},
                                         Origin{FirstDie + 4, {dlu_x(52), dlu_y(4)}},
                                         Origin{BannerPicture, {dlu_x(1), dlu_y(1)}},
                                         Origin{ScoreRow, {dlu_x(1), dlu_y(92)}},
                                         Origin{QuintroRow, {dlu_x(54), dlu_y(92)}},
                                         Origin{PlayButton, {dlu_x(77), dlu_y(1) + 1}},
                                         Origin{NewGameButton, {dlu_x(117), dlu_y(1) + 1}},
                                         Origin{AboutButton, {dlu_x(117), dlu_y(15) - 1}}),
                         [](const auto& info) { return std::to_string(info.param.id); });

TEST(GetControlOrigin, FailsForAMissingControlAndLeavesThePoint) {
    test::Game game;
    for (int id : {0, 1024, 1026, 65535, -1}) {
        // Unlikely starting values, so that even a write of zero would show.
        POINT p{-12345, 6789};
        EXPECT_EQ(GetControlOrigin(id, &p), 0) << id;
        EXPECT_EQ(p.x, -12345) << id;
        EXPECT_EQ(p.y, 6789) << id;
    }
}

TEST(GetControlOrigin, FailsOnceTheMainWindowIsGone) {
    test::Game game;
    // With the window closed there is no control left to find, so an id that worked before now has
    // to fail too.
    game.close();
    POINT p{-12345, 6789};
    EXPECT_EQ(GetControlOrigin(FirstDie, &p), 0);
    EXPECT_EQ(p.x, -12345);
    EXPECT_EQ(p.y, 6789);
}

}  // namespace
