// The main window's About command, run modally in process: the input that
// ends the dialogs is queued before the tap, so the modal loops consume it.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "glyph_pixels.h"
#include "support/game_harness.h"
#include "user/input.h"

namespace dialogs_test {
namespace {

void queue_key(int virtual_key) {
    win::input::key(virtual_key, true);
    win::input::key(virtual_key, false);
}

TEST(AboutCommand, ChangesNoOtherStateOfTheMainWindow) {
    test::Game game;
    game.tap(NewGameButton);
    AppState.BannerTaps = 5;
    AppStateRecord before = AppState;
    std::u16string play = game.text(PlayButton);
    RECT r;
    GetWindowRect(game.control(AboutButton), &r);
    win::input::pointer(win::input::Button::Down, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    win::input::pointer(win::input::Button::Up, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    queue_key(VK_ESCAPE);  // in the About dialog: opens the Hall of Fame
    queue_key(VK_ESCAPE);  // in the Hall of Fame: closes both
    game.pump();
    // Had no dialog opened, the Escapes would have reached the main window
    // and ended the program.
    ASSERT_FALSE(game.closed());
    EXPECT_TRUE(IsWindowEnabled(game.main()));
    EXPECT_EQ(GetForegroundWindow(), game.main());
    EXPECT_EQ(AppState.BannerTaps, 5);
    EXPECT_EQ(AppState.RollCount, before.RollCount);
    EXPECT_EQ(AppState.HighScore, before.HighScore);
    EXPECT_EQ(AppState.SoundOff, before.SoundOff);
    EXPECT_EQ(game.text(PlayButton), play);
    // The dialogs covered the glyph buttons: their pictures are back.
    EXPECT_EQ(mismatches_at_glyph_origin(game.control(AboutButton), opaque_pixels(AboutGlyph)), 0);
    EXPECT_EQ(mismatches_at_glyph_origin(game.control(NewGameButton), opaque_pixels(NewGameGlyph)), 0);
}

}  // namespace
}  // namespace dialogs_test
