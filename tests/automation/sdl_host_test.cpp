// The SDL2 host on SDL's offscreen video driver (named, so the host accepts
// it): desktop mouse events become stylus taps at the scaled and
// letterboxed position, the window title follows the active window, and a
// script runs on it as on the headless host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "gdi/surface.h"
#include "support/json_reader.h"
#include "scripted_program.h"
#include "support/scoped_env.h"

namespace {

using scripted::Directory;
using scripted::run_with_script;
using testing::ExitedWithCode;

SDL_Window* host_window() {
    for (Uint32 id = 0; id < 16; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

void push_button(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

scripted::Setup on_sdl(int scale, std::function<void()> before_program) {
    scripted::Setup setup;
    setup.sdl = true;
    setup.scale = scale;
    setup.before_program = std::move(before_program);
    return setup;
}

class SdlHost : public testing::Test {
protected:
    void SetUp() override { scripted::press_sleeps = 1; }
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    Directory dir;
};

// At scale 3 in a window 600 pixels wider than the scaled screen, the screen
// sits 300 pixels from the left; a press in that black bar is no tap, and the
// release that follows it over the button is none either.
TEST_F(SdlHost, MousePressesTapTheScaledAndLetterboxedScreen) {
    const auto file = dir / "state.json";
    auto before = [] {
        SDL_Window* window = host_window();
        if (!window) std::_Exit(50);
        SDL_SetWindowSize(window, 240 * 3 + 600, 320 * 3);
        RECT button{};
        GetWindowRect(GetDlgItem(FindWindowW(nullptr, u"Scripted"), scripted::kButton), &button);
        const int x = 300 + (button.left + button.right) / 2 * 3 + 1;
        const int y = (button.top + button.bottom) / 2 * 3 + 1;
        push_button(SDL_MOUSEBUTTONDOWN, 20, y);
        push_button(SDL_MOUSEBUTTONUP, x, y);
        push_button(SDL_MOUSEBUTTONDOWN, x, y);
        push_button(SDL_MOUSEBUTTONUP, x, y);
    };
    EXPECT_EXIT(run_with_script("dump " + file.string() + "\n", dir.path(), on_sdl(3, before)), ExitedWithCode(0), "");
    json::Value dump = json::parse(scripted::read_file(file));
    EXPECT_EQ(dump["windows"][0]["children"][0]["text"].string(), "done");
}

TEST_F(SdlHost, APressOnlyInTheBarIsNoTap) {
    const auto file = dir / "state.json";
    auto before = [] {
        SDL_Window* window = host_window();
        if (!window) std::_Exit(50);
        SDL_SetWindowSize(window, 240 * 3 + 600, 320 * 3);
        push_button(SDL_MOUSEBUTTONDOWN, 299, 300);
        push_button(SDL_MOUSEBUTTONUP, 299, 300);
    };
    EXPECT_EXIT(run_with_script("dump " + file.string() + "\n", dir.path(), on_sdl(3, before)), ExitedWithCode(0), "");
    json::Value dump = json::parse(scripted::read_file(file));
    EXPECT_EQ(dump["windows"][0]["children"][0]["text"].string(), "Press");
}

// The title is set at the program's yields; WM_CLOSE comes after several.
TEST_F(SdlHost, TheWindowTitleFollowsTheActiveWindow) {
    const std::string file = (dir / "title.txt").string();
    auto before = [file] {
        scripted::on_close = [file] { std::ofstream(file) << SDL_GetWindowTitle(host_window()); };
    };
    EXPECT_EXIT(run_with_script("wait 10\nclose\n", dir.path(), on_sdl(1, before)), ExitedWithCode(7), "");
    EXPECT_EQ(scripted::read_file(file), "Scripted");
}

// What the window shows after a tap has changed a button, and the window was
// widened to put bars beside the screen: the screen at 3x, pixel for pixel,
// with black bars, though only the changed parts were sent after the resize.
// The hold lets the program block once after the tap, which shows the frame.
TEST_F(SdlHost, TheWindowShowsTheScreenScaledWithBlackBars) {
    const std::string file = (dir / "pixels.txt").string();
    auto before = [file] {
        SDL_Window* window = host_window();
        if (!window) std::_Exit(50);
        SDL_SetWindowSize(window, 240 * 3 + 600, 320 * 3);
        scripted::on_close = [file] {
            SDL_Surface* surface = SDL_GetWindowSurface(host_window());
            const win::gdi::Surface& screen = win::gdi::screen();
            std::string result = "same";
            for (int y = 0; y < surface->h && result == "same"; ++y)
                for (int x = 0; x < surface->w; ++x) {
                    Uint8 r, g, b;
                    SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x],
                               surface->format, &r, &g, &b);
                    const uint32_t shown = (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
                    const bool inside = x >= 300 && x < 300 + 720;
                    const uint32_t expected = inside ? screen.at((x - 300) / 3, y / 3) : 0;
                    if (shown != expected) {
                        result = "differs at " + std::to_string(x) + "," + std::to_string(y);
                        break;
                    }
                }
            std::ofstream(file) << result;
        };
    };
    EXPECT_EXIT(run_with_script("tap " + std::to_string(scripted::kButton) + "\nhold 1\nclose\n", dir.path(),
                                on_sdl(3, before)),
                ExitedWithCode(7), "");
    EXPECT_EQ(scripted::read_file(file), "same");
}

}  // namespace
