// The game's celebration on the SDL2 host (SDL's offscreen video driver), in
// a window wider than the scaled screen: a press in the black bar beside the
// screen ends it, as a tap anywhere ends it on the handheld, and acts on no
// control.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <windows.h>

#include "app/app_state.h"
#include "app/control_map.h"
#include "app/shell.h"
#include "gdi/surface.h"
#include "kernel/random.h"
#include "runtime/host.h"
#include "runtime/runtime.h"
#include "scripted_on_sdl.h"
#include "support/private_dirs.h"
#include "support/scoped_env.h"
#include "ui/celebration.h"
#include "user/input.h"
#include "user/user.h"

namespace {

constexpr int kScale = 3;
constexpr int kBar = 300;  // the black bar left of the screen, in window pixels

// Exit statuses of the child that runs the game.
enum Outcome { kEndedByTheBar = 0, kNotEnded = 1, kActedOnAControl = 2, kNoStart = 3 };

// Presses the bar level with `window_y` once the dice have bounced for
// `frames_before` steps; should the celebration go on for `frames_after`
// more, ends it with a key instead and remembers that the press did not.
class PressBesideTheScreen final : public win::runtime::YieldObserver {
public:
    explicit PressBesideTheScreen(int window_y) : window_y_(window_y) {}
    bool ended_by_key = false;

    void yield_begins(win::runtime::Yield kind) override {
        if (kind != win::runtime::Yield::Sleep) return;
        ++sleeps_;
        if (sleeps_ == kFramesBefore) {
            push_button(SDL_MOUSEBUTTONDOWN);
            push_button(SDL_MOUSEBUTTONUP);
        } else if (sleeps_ == kFramesBefore + kFramesAfter) {
            ended_by_key = true;
            win::input::key(VK_SPACE, true);
        }
    }
    void yield_ends() override {}
    void close_requested() override {}
    void process_ends() override {}

private:
    static constexpr int kFramesBefore = 50;
    static constexpr int kFramesAfter = 2000;

    void push_button(Uint32 type) const {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = kBar / 2;
        event.button.y = window_y_;
        SDL_PushEvent(&event);
    }

    int window_y_;
    int sleeps_ = 0;
};

void pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message != WM_QUIT) HandleMessage(&msg);
}

bool picked(int die) { return SendMessageW(GetDlgItem(AppState.MainWindow, die), BM_GETCHECK, 0, 0) != 0; }

// The child: the game on the SDL2 host, a new game, then the celebration.
[[noreturn]] void celebrate_and_press_the_bar() {
    test::use_private_user_dirs();
    const std::string home = test::new_private_dir("home");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    static win::Options options;
    options.scale = kScale;
    win::gdi::init_screen(options.screen_width, options.screen_height);
    static std::unique_ptr<win::Host> host = win::make_sdl_host();
    std::string error;
    if (!host->start(options, error)) test::end_child(kNoStart);
    win::runtime::init(*host, options);
    win::user::init();
    win::random::seed(1);
    if (!RegisterDiceClass() || !RegisterGlyphClass() || !OpenMainWindow(GetModuleHandleW(nullptr), SW_SHOWNORMAL))
        test::end_child(kNoStart);
    SDL_Window* window = scripted::host_window();
    if (!window) test::end_child(kNoStart);
    SDL_SetWindowSize(window, 240 * kScale + 2 * kBar, 320 * kScale);
    pump();
    SendMessageW(AppState.MainWindow, WM_COMMAND, NewGameButton, 0);
    pump();

    // Level with the first die, which the ending tap would pick were the
    // press taken to it.
    RECT die;
    GetWindowRect(GetDlgItem(AppState.MainWindow, FirstDie), &die);
    static PressBesideTheScreen press((die.top + die.bottom) / 2 * kScale + 1);
    win::runtime::observe_yields(press);
    BounceDice();
    pump();
    if (press.ended_by_key) test::end_child(kNotEnded);
    for (int i = 0; i < DiceCount; ++i)
        if (picked(FirstDie + i)) test::end_child(kActedOnAControl);
    test::end_child(kEndedByTheBar);
}

TEST(SdlCelebration, APressInTheBarBesideTheScreenEndsItAndActsOnNoControl) {
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    // Status 1: the celebration went on; 2: the press picked a die.
    EXPECT_EXIT(celebrate_and_press_the_bar(), testing::ExitedWithCode(kEndedByTheBar), "");
}

}  // namespace
