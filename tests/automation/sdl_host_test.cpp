// The SDL2 host on SDL's offscreen video driver (named, so the host accepts
// it): desktop mouse events become stylus taps at the scaled and
// letterboxed position, the window title follows the active window, and a
// script runs on it as on the headless host.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include <windows.h>

#include "gdi/surface.h"
#include "support/json_reader.h"
#include "scripted_on_sdl.h"
#include "support/scoped_env.h"

namespace {

using scripted::Directory;
using scripted::host_window;
using scripted::on_sdl;
using scripted::run_with_script;
using testing::ExitedWithCode;

void push_button(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// At scale 3 in a window 600 pixels wider than the scaled screen, the screen
// sits kBar pixels from the left.
constexpr int kBar = 300;

void widen_window() {
    SDL_Window* window = host_window();
    if (!window) std::_Exit(50);
    SDL_SetWindowSize(window, 240 * 3 + 2 * kBar, 320 * 3);
}

class SdlHost : public testing::Test {
protected:
    void SetUp() override { scripted::press_sleeps = 1; }
    ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    Directory dir;
};

// Widens the window, queues `presses` and runs the program to the end of its
// script; the button's text then.
std::string button_text_after(const Directory& dir, std::function<void()> presses) {
    const auto file = dir / "state.json";
    auto before = [presses] {
        widen_window();
        presses();
    };
    EXPECT_EXIT(run_with_script("dump " + file.string() + "\n", dir.path(), on_sdl(3, before)), ExitedWithCode(0), "");
    return json::parse(scripted::read_file(file))["windows"][0]["children"][0]["text"].string();
}

// A press in the black bar is no tap, and the release that follows it over
// the button is none either.
TEST_F(SdlHost, MousePressesTapTheScaledAndLetterboxedScreen) {
    auto presses = [] {
        RECT button{};
        GetWindowRect(GetDlgItem(FindWindowW(nullptr, u"Scripted"), scripted::kButton), &button);
        const int x = kBar + (button.left + button.right) / 2 * 3 + 1;
        const int y = (button.top + button.bottom) / 2 * 3 + 1;
        push_button(SDL_MOUSEBUTTONDOWN, 20, y);
        push_button(SDL_MOUSEBUTTONUP, x, y);
        push_button(SDL_MOUSEBUTTONDOWN, x, y);
        push_button(SDL_MOUSEBUTTONUP, x, y);
    };
    EXPECT_EQ(button_text_after(dir, presses), "done");
}

TEST_F(SdlHost, APressOnlyInTheBarIsNoTap) {
    auto presses = [] {
        push_button(SDL_MOUSEBUTTONDOWN, kBar - 1, 300);
        push_button(SDL_MOUSEBUTTONUP, kBar - 1, 300);
    };
    EXPECT_EQ(button_text_after(dir, presses), "Press");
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
        widen_window();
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
                    const bool inside = x >= kBar && x < kBar + 720;
                    const uint32_t expected = inside ? screen.at((x - kBar) / 3, y / 3) : 0;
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

namespace {

// Text the program copies as CF_UNICODETEXT is on SDL's clipboard, as UTF-8;
// text SDL's clipboard holds is what GetClipboardData gives the program.
TEST_F(SdlHost, TheClipboardsTextIsTheDesktops) {
    const std::string file = (dir / "clipboard.txt").string();
    auto before = [file] {
        scripted::on_close = [file] {
            const char16_t text[] = u"daily \U0001F7E9";
            HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof text);
            std::memcpy(GlobalLock(block), text, sizeof text);
            GlobalUnlock(block);
            bool set = OpenClipboard(nullptr) && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, block);
            CloseClipboard();
            char* desktop = SDL_GetClipboardText();
            std::string copied = desktop ? desktop : "";
            SDL_free(desktop);
            // Another program of the desktop copies: the layer reads it.
            SDL_SetClipboardText("from elsewhere");
            OpenClipboard(nullptr);
            EmptyClipboard();
            HANDLE got = GetClipboardData(CF_UNICODETEXT);
            const char16_t* read = got ? static_cast<const char16_t*>(GlobalLock(got)) : nullptr;
            std::u16string back = read ? std::u16string(read) : u"";
            CloseClipboard();
            std::ofstream(file) << (set ? "set " : "failed ") << copied << "|"
                                << (back == u"from elsewhere" ? "read" : "not read");
        };
    };
    EXPECT_EXIT(run_with_script("wait 10\nclose\n", dir.path(), on_sdl(1, before)), ExitedWithCode(7), "");
    EXPECT_EQ(scripted::read_file(file), "set daily \xF0\x9F\x9F\xA9|read");
}

}  // namespace
