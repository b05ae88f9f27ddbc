// A top-level test window that records what its child controls tell it,
// on the headless host, and small helpers for reading the screen.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace controls_test {

// Starts the window layer on the headless host once per test program.
void start_layer();

struct Command {
    int id;
    WORD code;
    HWND control;
};

class TestWindow {
public:
    explicit TestWindow(int width = 200, int height = 150);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    HWND add(LPCWSTR cls, LPCWSTR text, DWORD style, RECT rect, int id, DWORD ex_style = 0);

    // What the children sent, in order.
    std::vector<Command> commands;
    std::vector<DRAWITEMSTRUCT> draw_items;
    std::vector<COLORREF> pixel_at_draw_item;  // pixel (2, 2) of the item when WM_DRAWITEM came
    int ctlcolor_btn_count = 0;
    // The answer to WM_CTLCOLORBTN; null leaves it to DefWindowProcW.
    HBRUSH button_brush = nullptr;

    int count(int id, WORD code) const;

    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

private:
    HWND hwnd_ = nullptr;
};

// Dispatches every pending message, as a message loop would.
void pump();
// A tap (down and up) at a screen point, through the layer's input.
void tap(int x, int y);
void press(int x, int y);
void move_pointer(int x, int y);
void release(int x, int y);

// The dialog font, as dialogs give it to their controls.
HFONT dialog_font();
// The height of a line of text in the dialog font.
int dialog_line_height();

// Pixel of a window's client area as it is on the screen.
COLORREF pixel(HWND hwnd, int x, int y);

}  // namespace controls_test
