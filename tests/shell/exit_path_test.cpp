// Every way of closing the game runs its exit path: the mute flag is saved,
// the window goes and the process ends with status 0.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "shell_fixtures.h"
#include "support/game_harness.h"

namespace {

using shell_test::dumps;
using shell_test::integer;
using shell_test::kSoundOffSaved;
using shell_test::rect_of;
using shell_test::store_path;
using shell_test::store_text;

// The main window of a freshly started game, as a dump shows it.
json::Value fresh_main_window() {
    test::TempDir home;
    test::Run run = test::run_game("dump\n", home.path());
    auto lines = dumps(run.out);
    if (lines.size() != 1 || !shell_test::top_level(lines[0])) throw std::runtime_error("no fresh dump: " + run.err);
    return *shell_test::top_level(lines[0]);
}

// The caption bar lies between the top frame and the client area.
struct Caption {
    int top, bottom, left, right;
};

Caption caption_of(const json::Value& main) {
    RECT rect = rect_of(main), client = rect_of(main, "client");
    int frame = client.left - rect.left;
    return {rect.top + frame, client.top, client.left, client.right};
}

// The close box: a square button at the right end of the caption bar.
std::string click_close_box(const json::Value& main) {
    Caption c = caption_of(main);
    int height = c.bottom - c.top;
    return "click " + std::to_string(c.right - height / 2) + " " + std::to_string(c.top + height / 2) + "\n";
}

std::string click_caption_middle(const json::Value& main) {
    Caption c = caption_of(main);
    return "click " + std::to_string((c.left + c.right) / 2) + " " + std::to_string((c.top + c.bottom) / 2) + "\n";
}

struct Route {
    const char* name;
    std::function<std::string(const json::Value& main)> script;
};

void PrintTo(const Route& route, std::ostream* os) { *os << route.name; }

class ExitRoute : public testing::TestWithParam<Route> {};

TEST_P(ExitRoute, EndsWithStatusZeroAndSavesTheMuteFlag) {
    test::TempDir home;
    std::string script = GetParam().script(fresh_main_window());
    // The dump after it would show the window if the program had not ended.
    test::Run run = test::run_game(script + "dump\n", home.path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "") << "the game ended by itself, before the script did";
    EXPECT_NE(store_text(home.path()).find(kSoundOffSaved), std::string::npos) << store_text(home.path());
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, ExitRoute,
    testing::Values(Route{"Close", [](const json::Value&) { return std::string("close\n"); }},
                    Route{"Escape", [](const json::Value&) { return std::string("key Escape\n"); }},
                    Route{"CloseBox", click_close_box}),
    [](const auto& info) { return std::string(info.param.name); });

class NotAnExit : public testing::TestWithParam<Route> {};

TEST_P(NotAnExit, LeavesTheGameRunning) {
    test::TempDir home;
    test::Run run = test::run_game(GetParam().script(fresh_main_window()) + "dump\n", home.path());
    EXPECT_EQ(run.status, 0) << run.err;
    auto lines = dumps(run.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(shell_test::top_level(lines[0]), nullptr);
    // The end of the script stops the process without the exit path.
    EXPECT_FALSE(std::filesystem::exists(store_path(home.path())));
}

INSTANTIATE_TEST_SUITE_P(
    Scripted, NotAnExit,
    testing::Values(Route{"CaptionAwayFromTheCloseBox", click_caption_middle},
                    // Play, the default push button, is disabled: Return does nothing.
                    Route{"ReturnWhilePlayIsDisabled", [](const json::Value&) { return std::string("key Return\n"); }},
                    Route{"NothingAtAll", [](const json::Value&) { return std::string(); }}),
    [](const auto& info) { return std::string(info.param.name); });

class ExitSignal : public testing::TestWithParam<int> {};

TEST_P(ExitSignal, RunsTheExitPathOfARunningGame) {
    test::TempDir home;
    shell_test::BackgroundGame game("hold 600000\ndump\n", home.path());
    ASSERT_TRUE(game.wait_until_ready()) << game.err();
    game.signal(GetParam());
    EXPECT_EQ(game.wait(), 0) << game.err();
    EXPECT_EQ(game.out(), "") << "the signal ended the game during its hold";
    EXPECT_NE(store_text(home.path()).find(kSoundOffSaved), std::string::npos) << store_text(home.path());
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitSignal, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string("SIG") + sigabbrev_np(info.param); });

TEST(ExitPath, SavesTheMuteFlagItLoaded) {
    test::TempDir home;
    std::filesystem::create_directories(home.path() + "/config/quintroce");
    std::ofstream(store_path(home.path())) << "Windows Registry Editor Version 5.00\n\n"
                                              "[HKEY_CURRENT_USER\\SOFTWARE\\QuintroCE]\n"
                                              "\"SoundOff\"=dword:00000001\n";
    test::Run run = test::run_game("close\n", home.path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string store = store_text(home.path());
    EXPECT_NE(store.find("\"SoundOff\"=dword:00000001"), std::string::npos) << store;
}

// In process: what the exit path leaves behind, for both commands that run it.
class ExitCommand : public testing::TestWithParam<int> {};

TEST_P(ExitCommand, DestroysTheWindowFreesTheIconsAndPostsQuitZero) {
    test::Game game;
    game.command(NewGameButton);  // the dice are drawn, so face icons are cached
    ASSERT_NE(AppState.FaceIcons[0], nullptr);
    HFONT label_font = AppState.LabelFont;
    HWND main = game.main();

    EXPECT_EQ(SendMessageW(main, WM_COMMAND, static_cast<WPARAM>(GetParam()), 0), 1);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(AppState.MainWindow, main) << "the handle is kept after the window is gone";
    for (HICON icon : AppState.FaceIcons) EXPECT_EQ(icon, nullptr);
    EXPECT_FALSE(DeleteObject(label_font)) << "the fonts were deleted already";
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

INSTANTIATE_TEST_SUITE_P(Commands, ExitCommand, testing::Values(IDOK, IDCANCEL),
                         [](const auto& info) { return std::string(info.param == IDOK ? "IDOK" : "IDCANCEL"); });

}  // namespace
