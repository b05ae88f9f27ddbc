// The real game in the test process: the window layer on the headless host
// (a virtual clock, no display, no sound device), the program's own
// resources, and the main window made by the same start-up steps WinMain
// takes. Tests drive it through the Win32 calls and the layer's input, as a
// player would, and read the controls back.
#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

namespace test {

class Game {
public:
    // Starts the layer once per test process, points the per-user files at
    // a private directory, seeds Random() and opens a fresh main window.
    explicit Game(uint64_t seed = 1);
    // Runs the exit path if the window is still open.
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    HWND main() const;
    HWND control(int id) const;
    std::u16string text(int id) const;
    void set_text(int id, const std::u16string& text);

    // Handles every pending message (input, posted messages, repaints) the
    // way the message loop would (the main window's keys included), without
    // ever waiting for more.
    void pump();
    // A stylus tap at a screen point / on the centre of a control, handled.
    void tap_at(int x, int y);
    void tap(int id);
    void key(int virtual_key);
    // WM_COMMAND with a click from control `id`, handled.
    void command(int id);

    // Sets the five dice to the faces of `faces` ("12345").
    void set_dice(const std::string& faces);

    // The program's clock (virtual).
    uint64_t now_ms() const;

    // The directory that holds this game's per-user files.
    const std::string& home() const { return home_; }

    // Closes the main window through the exit path (IDCANCEL).
    void close();
    bool closed() const;

private:
    std::string home_;
};

// The screen pixel at (x, y) as RGB(r, g, b).
COLORREF screen_pixel(int x, int y);
// Writes the screen to a PNG file (for looking at a failing test).
bool save_screen(const std::string& path);

}  // namespace test
