// AboutDialogProc on its own: which commands it acts on.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "dialogs/about_dialog.h"
#include "dialogs/credits.h"
#include "glyph_pixels.h"
#include "support/game_harness.h"
#include "user/input.h"

namespace dialogs_test {
namespace {

class AboutProcedure : public testing::Test {
protected:
    test::Game game;
};

// A faulty procedure would open the Hall of Fame modally on a command from
// control 2: a queued Escape ends that dialog, so the test fails instead of
// hanging. When nothing opened, the Escape is taken back out of the queue.
LRESULT command_guarded(HWND dialog, WPARAM wParam) {
    win::input::key(VK_ESCAPE, true);
    win::input::key(VK_ESCAPE, false);
    LRESULT result = AboutDialogProc(dialog, WM_COMMAND, wParam, 0);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    return result;
}

TEST_F(AboutProcedure, NotificationsAreNotHandled) {
    AppState.SoundOff = 0;
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    for (WPARAM w : {MAKEWPARAM(CreditsText, EN_CHANGE), MAKEWPARAM(CreditsText, EN_UPDATE),
                     MAKEWPARAM(CreditsText, EN_SETFOCUS), MAKEWPARAM(CreditsText, EN_KILLFOCUS),
                     MAKEWPARAM(SoundButton, 1), MAKEWPARAM(IDOK, 1), MAKEWPARAM(HallOfFameButton, EN_CHANGE),
                     WPARAM{CreditsText}}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(command_guarded(about.hwnd(), w), FALSE);
    }
    EXPECT_EQ(AppState.SoundOff, 0u);
    EXPECT_TRUE(IsWindowVisible(about.hwnd()));
}

TEST_F(AboutProcedure, SoundCommandTogglesAndKeepsTheDialog) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    for (DWORD before : {0u, 1u, 7u}) {
        AppState.SoundOff = before;
        EXPECT_EQ(AboutDialogProc(about.hwnd(), WM_COMMAND, SoundButton, 0), TRUE);
        EXPECT_EQ(AppState.SoundOff, before == 0 ? 1u : 0u) << before;
    }
    EXPECT_TRUE(IsWindowVisible(about.hwnd()));
}

TEST_F(AboutProcedure, CreditsAreSetAtInitialisation) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    SetDlgItemTextW(about.hwnd(), CreditsText, u"scribbled");
    EXPECT_EQ(AboutDialogProc(about.hwnd(), WM_INITDIALOG, 0, 0), TRUE);
    EXPECT_EQ(about.text(CreditsText), CreditsTextContent);
}

TEST_F(AboutProcedure, OtherMessagesAreLeftToTheDialogManager) {
    ModelessDialog about(AboutDialog, AboutDialogProc, game.main());
    for (UINT message : {UINT{WM_PAINT}, UINT{WM_CLOSE}, UINT{WM_KEYDOWN}, UINT{WM_TIMER}})
        EXPECT_EQ(AboutDialogProc(about.hwnd(), message, SoundButton, 0), FALSE) << message;
}

}  // namespace
}  // namespace dialogs_test
