// The game in progress is written when the program loses the desktop's
// focus (and so when the page is hidden), and New game removes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "support/game_harness.h"
#include "user/input.h"

namespace {

// Reads the GameInProgress value back from the registry for both tests. A missing key, a missing
// value, a failed read and a value that is not REG_SZ all come back as nullopt.
std::optional<std::u16string> kept_game() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\QuintroCE", 0, 0, &key) != ERROR_SUCCESS) return std::nullopt;
    WCHAR text[1024] = {};
    // The size offered is one WCHAR short of the zeroed buffer, so the text stays terminated even
    // if the stored data has no terminator.
    DWORD type = 0, size = sizeof text - sizeof(WCHAR);
    LONG result = RegQueryValueExW(key, u"GameInProgress", nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ) return std::nullopt;
    return std::u16string(text);
}

TEST(FocusKeepsTheGame, LosingTheFocusWritesTheGameAndNewGameRemovesIt) {
    test::Game game(3);
    AppState.KeepProgress = TRUE;
    win::input::host_focus(false);
    win::input::host_focus(true);
    EXPECT_FALSE(kept_game()) << "no game yet, nothing to keep";

    game.command(NewGameButton);
    game.command(FirstDie + 1);
    // Starting a game and picking a die write nothing by themselves; the value appears once the
    // focus goes.
    EXPECT_FALSE(kept_game());
    win::input::host_focus(false);
    std::optional<std::u16string> kept = kept_game();
    ASSERT_TRUE(kept);
    std::u16string faces;
    for (int die = FirstDie; die < FirstDie + DiceCount; ++die) faces += game.text(die);
    // Five characters for "G1;1;", six for the five faces and their semicolon, six for "01000;",
    // where the 1 is the second die, picked above.
    EXPECT_EQ(kept->substr(0, 5 + 6 + 6), u"G1;1;" + faces + u";01000;") << std::string(kept->begin(), kept->end());
    win::input::host_focus(true);

    game.command(NewGameButton);
    EXPECT_FALSE(kept_game()) << "a new game replaces the kept one";
}

TEST(FocusKeepsTheGame, ARunThatKeepsNothingWritesNothing) {
    test::Game game(3);
    game.command(NewGameButton);
    win::input::host_focus(false);
    win::input::host_focus(true);
    EXPECT_FALSE(kept_game());
}

}  // namespace
