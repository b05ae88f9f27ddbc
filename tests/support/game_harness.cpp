/*
 * Plays the game inside the test process. Constructing a Game starts the window layer if needed,
 * resets the global AppState and opens the main window; the input helpers then inject events or
 * send a command and call pump(), so that the effects are in place on return. Windows are looked
 * up through AppState.MainWindow, not a member, so a second Game made while one is open takes over
 * the lookups of both.
 */
#include "support/game_harness.h"

#include "support/private_dirs.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "app/app_state.h"
#include "app/shell.h"
#include "game/turn_controller.h"
#include "gdi/surface.h"
#include "kernel/random.h"
#include "host/headless/in_process.h"
#include "runtime/runtime.h"
#include "user/input.h"

namespace test {
namespace {

bool g_started = false;
bool g_classes = false;

void start_layer() {
    if (g_started) return;
    use_private_user_dirs();
    if (!win::runtime::start_headless_in_process()) throw std::runtime_error("the headless host cannot start");
    // Set only after a successful start, so that after a throw the next Game tries again.
    g_started = true;
}


}  // namespace

Game::Game(uint64_t seed) {
    start_layer();
    home_ = new_private_dir("home");
    setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    win::random::seed(seed);
    // A fresh record, as at process start; the classes stay registered.
    AppStateRecord kept = AppState;
    AppState = AppStateRecord{};
    // Class registration runs once per process, so a later Game carries these values over from the
    // previous record.
    AppState.DiceBaseProc = kept.DiceBaseProc;
    AppState.DieStateOffset = kept.DieStateOffset;
    AppState.ButtonBaseProc = kept.ButtonBaseProc;
    if (!g_classes) {
        if (!RegisterDiceClass() || !RegisterGlyphClass()) throw std::runtime_error("class registration failed");
        g_classes = true;
    }
    if (!OpenMainWindow(GetModuleHandleW(nullptr), SW_SHOWNORMAL)) throw std::runtime_error("no main window");
    pump();
}

Game::~Game() {
    if (!closed()) close();
}

HWND Game::main() const { return AppState.MainWindow; }

HWND Game::control(int id) const { return GetDlgItem(AppState.MainWindow, id); }

std::u16string Game::text(int id) const {
    WCHAR buffer[256];
    // Text longer than 255 characters comes back cut, since the buffer also holds the terminator.
    int n = GetWindowTextW(control(id), buffer, 256);
    return std::u16string(buffer, static_cast<size_t>(n));
}

void Game::set_text(int id, const std::u16string& text) { SetWindowTextW(control(id), text.c_str()); }

void Game::pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Dropped rather than ending the loop: messages behind it are still handled, and a later
        // Game in this process does not find it in the queue.
        if (msg.message == WM_QUIT) continue;
        HandleMessage(&msg);
    }
}

void Game::tap_at(int x, int y) {
    win::input::pointer(win::input::Button::Down, x, y);
    win::input::pointer(win::input::Button::Up, x, y);
    pump();
}

void Game::tap(int id) {
    RECT r;
    if (!GetWindowRect(control(id), &r)) throw std::runtime_error("no control " + std::to_string(id));
    tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Game::key(int virtual_key) {
    win::input::key(virtual_key, true);
    win::input::key(virtual_key, false);
    pump();
}

void Game::command(int id) {
    SendMessageW(AppState.MainWindow, WM_COMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(control(id)));
    pump();
}

void Game::set_dice(const std::string& faces) {
    // Character i goes to control 1000 + i: "66" changes 1000 and 1001 and leaves the other three
    // alone, and characters past the fifth are ignored. Nothing is pumped here.
    for (int i = 0; i < 5 && i < static_cast<int>(faces.size()); ++i) {
        char16_t text[2] = {static_cast<char16_t>(faces[static_cast<size_t>(i)]), 0};
        SetWindowTextW(control(1000 + i), text);
    }
}

uint64_t Game::now_ms() const { return win::runtime::now_ms(); }

void Game::close() {
    if (closed()) return;
    SendMessageW(AppState.MainWindow, WM_COMMAND, IDCANCEL, 0);
    pump();
}

bool Game::closed() const { return !IsWindow(AppState.MainWindow); }

COLORREF screen_pixel(int x, int y) {
    const win::gdi::Surface& s = win::gdi::screen();
    // Valid columns run from 0 to width - 1, so x == width already gives CLR_INVALID.
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
    return win::gdi::colorref_from_pixel(s.at(x, y));
}

}  // namespace test

#include "automation/screenshot.h"

bool test::save_screen(const std::string& path) {
    std::string error;
    return win::automation::write_screenshot(path, error);
}
