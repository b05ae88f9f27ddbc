// WinMain returns 0 whichever way start-up and the run end. Each case runs
// in a process of its own (a death test), because WinMain takes handles and
// registers classes for the life of its process; the exit code names the
// first check that failed, and 0 is never the success code, so that a
// process ended by anything else than the case's own end cannot pass.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>

#include <windows.h>

#include "app/app_state.h"
#include "automation/runner.h"
#include "automation/script.h"
#include "gdi/surface.h"
#include "runtime/host.h"
#include "host/headless/in_process.h"
#include "support/private_dirs.h"
#include "runtime/runtime.h"
#include "shell_fixtures.h"
#include "support/game_harness.h"
#include "user/internal.h"
#include "user/user.h"

namespace {

using shell_test::kMutexName;
using shell_test::kTitle;

constexpr int kPassed = 42;

WCHAR g_command_line[] = u"";

int run_win_main() { return WinMain(GetModuleHandleW(nullptr), nullptr, g_command_line, SW_SHOWNORMAL); }

bool same_state_but_mutex(const AppStateRecord& a, const AppStateRecord& b) {
    for (int i = 0; i < 6; ++i)
        if (a.FaceIcons[i] != b.FaceIcons[i]) return false;
    return a.Instance == b.Instance && a.MainWindow == b.MainWindow && a.PlayButtonWindow == b.PlayButtonWindow &&
           a.GameStarted == b.GameStarted && a.RollCount == b.RollCount && a.PlayEnabled == b.PlayEnabled &&
           a.ScorePending == b.ScorePending && a.PendingCategory == b.PendingCategory &&
           a.BannerTaps == b.BannerTaps && a.HighScore == b.HighScore && a.SoundOff == b.SoundOff &&
           a.Rolling == b.Rolling && a.DieRowOrigin.x == b.DieRowOrigin.x && a.DieRowOrigin.y == b.DieRowOrigin.y &&
           a.LabelFont == b.LabelFont && a.NumberFont == b.NumberFont && a.DiceBaseProc == b.DiceBaseProc &&
           a.DieStateOffset == b.DieStateOffset && a.ButtonBaseProc == b.ButtonBaseProc;
}

// A second instance in this very process: the name is held, the running
// window comes forward, and nothing of the game's state changes but the
// mutex field.
int second_instance() {
    test::Game game;
    win::user::deactivate_all();
    HANDLE held = CreateMutexW(nullptr, FALSE, kMutexName);
    if (!held) return 1;
    AppStateRecord before = AppState;
    if (run_win_main() != 0) return 2;
    if (AppState.InstanceMutex != nullptr) return 3;
    if (!same_state_but_mutex(before, AppState)) return 4;
    if (GetForegroundWindow() != game.main()) return 5;
    return kPassed;
}

// The classes exist already, so registering them fails: start-up stops
// before it makes a window.
int classes_taken() {
    {
        test::Game game;  // registers both classes, as start-up would
    }
    if (run_win_main() != 0) return 1;
    if (AppState.InstanceMutex == nullptr) return 2;  // step 1 went through
    if (FindWindowW(nullptr, kTitle)) return 3;
    return kPassed;
}

// The layer on the headless host, as the executable's main() starts it,
// in private per-user directories.
bool start_headless_layer() {
    test::use_private_user_dirs();
    return win::runtime::start_headless_in_process();
}

// The whole run in a process that has not registered the classes yet:
// start-up, the loop, and the exit path from a close that the automation
// script sends, as a player's close box would.
int normal_exit() {
    if (!start_headless_layer()) return 1;
    auto script = win::automation::parse_script("close\n");
    if (!std::holds_alternative<win::automation::Script>(script)) return 2;
    win::automation::attach(std::move(std::get<win::automation::Script>(script)));
    if (run_win_main() != 0) return 3;
    if (!AppState.MainWindow || IsWindow(AppState.MainWindow)) return 4;  // it was made, then destroyed
    if (AppState.FaceIcons[0] || AppState.InstanceMutex == nullptr) return 5;
    return kPassed;
}

TEST(WinMainDeathTest, ReturnsZeroAfterANormalExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::end_child(normal_exit()), testing::ExitedWithCode(kPassed), "");
}

TEST(WinMainDeathTest, ReturnsZeroForASecondInstance) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::end_child(second_instance()), testing::ExitedWithCode(kPassed), "");
}

TEST(WinMainDeathTest, ReturnsZeroWhenAClassCannotBeRegistered) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(test::end_child(classes_taken()), testing::ExitedWithCode(kPassed), "");
}

}  // namespace
