// The Hall of Fame: the best score shown unsigned, Clear, and its commands.
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "dialog_run.h"
#include "dialogs/hall_of_fame.h"
#include "glyph_pixels.h"
#include "store/settings_store.h"
#include "support/game_harness.h"

namespace dialogs_test {
namespace {

// An empty `stored` stands for a store without a high score, which must read as 0 just like a
// stored zero.
struct Shown {
    std::optional<uint32_t> stored;
    const char* text;
};

void PrintTo(const Shown& s, std::ostream* os) { *os << (s.stored ? std::to_string(*s.stored) : "none"); }

class BestScoreShown : public testing::TestWithParam<Shown> {};

// The score is in place before the script starts; the one dump at its end gives the text of the
// control.
TEST_P(BestScoreShown, AsAnUnsignedNumber) {
    ScriptRun run({.sound_off = std::nullopt, .high_score = GetParam().stored});
    run.run("tap 1029\ntap 2\ndump\n");
    ASSERT_EQ(run.dumps().size(), 1u);
    EXPECT_EQ(control_text(run.dump(0), kHallOfFameTitle, HighScoreText), GetParam().text);
}

// The values from 0x80000000 up tell signed from unsigned: read as signed, that one would show
// -2147483648 and 0xFFFFFFFF would show -1.
INSTANTIATE_TEST_SUITE_P(Stored, BestScoreShown,
                         testing::Values(Shown{std::nullopt, "0"}, Shown{0, "0"}, Shown{375, "375"},
                                         Shown{0x7FFFFFFF, "2147483647"}, Shown{0x80000000, "2147483648"},
                                         Shown{0xFFFFFFFF, "4294967295"}));

// A dump follows each tap on 1034, so the loop checks the state after the first press and again
// after the second.
TEST(HallOfFameClear, TwiceKeepsTheDialogOpenAndWritesZeroEachTime) {
    ScriptRun run({.sound_off = std::nullopt, .high_score = 300});
    run.run("tap 1029\ntap 2\ntap 1034\ndump\ntap 1034\ndump\n");
    ASSERT_EQ(run.dumps().size(), 2u);
    for (const json::Value& dump : run.dumps()) {
        EXPECT_EQ(foreground_title(dump), kHallOfFameTitle);
        EXPECT_EQ(control_text(dump, kHallOfFameTitle, HighScoreText), "0");
        EXPECT_EQ(dumped_value(dump, "HighScore"), 0u);
    }
}

// In process, with the dialog made modeless from its template, so that the
// registry can change between the two presses.
class HallOfFameInProcess : public testing::Test {
protected:
    // Outlives the dialogs in the test bodies, which are owned by its main window.
    test::Game game;
};

TEST_F(HallOfFameInProcess, SecondClearWritesZeroAgain) {
    AppState.HighScore = 300;
    ASSERT_TRUE(SaveHighScore(300));
    ModelessDialog hall(HallOfFameDialog, HallOfFameDialogProc, game.main());
    EXPECT_EQ(hall.text(HighScoreText), u"300");
    tap_window(hall.control(ClearButton));
    EXPECT_EQ(hall.text(HighScoreText), u"0");
    EXPECT_EQ(LoadHighScore(), 0u);
    EXPECT_EQ(AppState.HighScore, 0);
    // After the first press both places hold 0. Setting them to 42 behind the dialog's back makes
    // the second press prove that it writes again, although the dialog still shows 0.
    ASSERT_TRUE(SaveHighScore(42));
    AppState.HighScore = 42;
    tap_window(hall.control(ClearButton));
    EXPECT_EQ(LoadHighScore(), 0u);
    EXPECT_EQ(AppState.HighScore, 0);
    EXPECT_TRUE(IsWindowVisible(hall.hwnd()));
}

TEST_F(HallOfFameInProcess, ClearDoesNothingWhenTheScoreCannotBeShown) {
    AppState.HighScore = 123;
    ASSERT_TRUE(SaveHighScore(123));
    // The main window has no control 1035.
    EXPECT_EQ(HallOfFameDialogProc(game.main(), WM_COMMAND, ClearButton, 0), FALSE);
    // Neither the value in memory nor the stored one may change, so the failure has to be noticed
    // before either is written.
    EXPECT_EQ(AppState.HighScore, 123);
    EXPECT_EQ(LoadHighScore(), 123u);
}

TEST_F(HallOfFameInProcess, CommandsWithANotificationCodeAreLeftAlone) {
    AppState.HighScore = 55;
    ModelessDialog hall(HallOfFameDialog, HallOfFameDialogProc, game.main());
    // The high word of wParam is the notification code. The first three carry a known id with a
    // nonzero code; the last has code 0 but names the score text, which is no command.
    for (WPARAM w : {MAKEWPARAM(ClearButton, 1), MAKEWPARAM(IDOK, 1), MAKEWPARAM(IDCANCEL, 5), WPARAM{HighScoreText}}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(HallOfFameDialogProc(hall.hwnd(), WM_COMMAND, w, 0), FALSE);
    }
    EXPECT_EQ(AppState.HighScore, 55);
    EXPECT_EQ(hall.text(HighScoreText), u"55");
}

// IDCANCEL goes along as wParam with each message, and would mean Cancel if the procedure did not
// look at the message first.
TEST_F(HallOfFameInProcess, OtherMessagesAreLeftToTheDialogManager) {
    ModelessDialog hall(HallOfFameDialog, HallOfFameDialogProc, game.main());
    for (UINT message : {UINT{WM_PAINT}, UINT{WM_CLOSE}, UINT{WM_LBUTTONDOWN}, UINT{WM_KEYDOWN}})
        EXPECT_EQ(HallOfFameDialogProc(hall.hwnd(), message, IDCANCEL, 0), FALSE) << message;
    EXPECT_TRUE(IsWindowVisible(hall.hwnd()));
}

}  // namespace
}  // namespace dialogs_test
