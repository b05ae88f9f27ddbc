// A small program of the tests' own, run in a child process on the headless
// host under an automation script, so that the script runner's exits (0 at
// the end, 2 and 3 on failure) can be observed with death tests.
//
// The program: a top-level window "Scripted" of class "ScriptedWindow" with
// a push button (id 100, "Press") and an empty static text (id 200). A press
// of the button sets its text to "pressed", sleeps `press_sleeps` times
// 100 ms (forever for -1) and then sets it to "done". WM_CLOSE destroys the
// window and the program returns 7.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <variant>

#include <windows.h>

#include "automation/runner.h"
#include "automation/script.h"
#include "gdi/surface.h"
#include "host/headless/headless_host.h"
#include "host/sdl/sdl_host.h"
#include "kernel/random.h"
#include "runtime/host.h"
#include "runtime/runtime.h"
#include "user/user.h"

namespace scripted {

constexpr int kButton = 100;
constexpr int kStatic = 200;
inline int press_sleeps = 5;
inline std::function<void()> on_close;  // called when the window gets WM_CLOSE

inline LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            if (wParam == kButton) {
                HWND button = GetDlgItem(hwnd, kButton);
                SetWindowTextW(button, u"pressed");
                for (int i = 0; press_sleeps < 0 || i < press_sleeps; ++i) Sleep(100);
                SetWindowTextW(button, u"done");
            }
            return 0;
        case WM_CLOSE:
            if (on_close) on_close();
            DestroyWindow(hwnd);
            return 0;
        case WM_DESTROY: PostQuitMessage(7); return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The program's windows, shown; the window is "Scripted".
inline HWND create_windows() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.lpszClassName = u"ScriptedWindow";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&wc);
    HWND window = CreateWindowExW(0, u"ScriptedWindow", u"Scripted", WS_POPUP | WS_CAPTION | WS_SYSMENU, 20, 30, 200,
                                  150, nullptr, nullptr, instance, nullptr);
    CreateWindowExW(0, u"BUTTON", u"Press", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 80, 30, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButton)), instance, nullptr);
    CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 10, 50, 80, 20, window,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatic)), instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

// The program's message loop; its result is 7 after a close.
inline int message_loop(HWND window) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// How the layer is started for a run: the screen, the host and a hook that
// runs once the program's windows exist, just before its message loop.
struct Setup {
    int screen_width = 240;
    int screen_height = 320;
    bool sdl = false;  // the SDL2 host instead of the headless one
    int scale = 0;
    std::function<void()> before_program;
};

// Starts the layer as main() does, with `script`, runs the program and ends
// the process with its result, unless the script runner ends it first.
[[noreturn]] inline void run_with_script(const std::string& script, const std::filesystem::path& home,
                                         const Setup& setup = {}) {
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    auto parsed = win::automation::parse_script(script);
    if (!std::holds_alternative<win::automation::Script>(parsed)) {
        std::fprintf(stderr, "bad test script\n");
        std::_Exit(100);
    }
    win::Options options;
    options.headless = !setup.sdl;
    options.seed = 1;
    options.script_path = "-";
    options.screen_width = setup.screen_width;
    options.screen_height = setup.screen_height;
    options.scale = setup.scale;
    win::random::seed(options.seed);
    win::gdi::init_screen(options.screen_width, options.screen_height);
    static std::unique_ptr<win::Host> host = setup.sdl ? win::make_sdl_host() : win::make_headless_host();
    std::string error;
    if (!host->start(options, error)) {
        std::fprintf(stderr, "the host did not start: %s\n", error.c_str());
        std::_Exit(101);
    }
    win::runtime::init(*host, options);
    win::user::init();
    win::automation::attach(std::move(std::get<win::automation::Script>(parsed)));
    HWND window = create_windows();
    if (setup.before_program) setup.before_program();
    win::runtime::end_process(message_loop(window));
}

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A fresh directory for one test's files, removed afterwards.
class Directory {
public:
    Directory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quintroce-automation-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    }
    ~Directory() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace scripted
