// The main window's listeners and command filters: any number of each, all
// told in the order they came, none replacing another (the strip's own
// among them).
#include <gtest/gtest.h>

#include <vector>

#include "advisor/decisions.h"
#include "app/app_state.h"
#include "app/control_map.h"
#include "support/game_harness.h"

namespace {

std::vector<int> g_told;
void FirstListener(void) { g_told.push_back(1); }
void SecondListener(void) { g_told.push_back(2); }

// Returns TRUE to take the command. The identifier is in the low word of the WM_COMMAND parameter,
// and the high word carries the notification code.
BOOL TakeNewGame(WPARAM command) { return LOWORD(command) == NewGameButton; }

bool StripShown() {
    // The strip may not exist yet, in which case the handle is null. A strip that exists but is
    // hidden does not count as shown either.
    HWND strip = FindWindowW(u"AdvisorStrip", nullptr);
    return strip && IsWindowVisible(strip);
}

TEST(MainWindowSubscribers, EveryListenerIsToldOnceInOrder) {
    test::Game game;
    ListenToMainWindow(FirstListener);
    ListenToMainWindow(SecondListener);
    ListenToMainWindow(FirstListener);  // listens already
    // Drops whatever was told during setup, so that only the one message sent next is counted. A
    // second registration of FirstListener would show as 1, 2, 1.
    g_told.clear();
    SendMessageW(game.main(), WM_NULL, 0, 0);
    EXPECT_EQ(g_told, (std::vector<int>{1, 2}));

    StopListeningToMainWindow(FirstListener);
    g_told.clear();
    SendMessageW(game.main(), WM_NULL, 0, 0);
    EXPECT_EQ(g_told, (std::vector<int>{2}));
    StopListeningToMainWindow(SecondListener);
}

TEST(MainWindowSubscribers, AFilterTakesItsCommandsAndLeavesTheStripItsKey) {
    test::Game game;
    FilterMainCommands(TakeNewGame);
    game.tap(NewGameButton);
    EXPECT_EQ(AppState.GameStarted, 0) << "the filter took New game";
    game.key('H');
    EXPECT_TRUE(StripShown()) << "the strip's filter still takes H";

    // With the filter gone, the same tap has to start the game, which shows that the filter alone
    // held it back.
    StopFilteringMainCommands(TakeNewGame);
    game.tap(NewGameButton);
    EXPECT_EQ(AppState.GameStarted, 1);
}

}  // namespace
