/*
 * Drives controls through a real parent window on the headless host and keeps what they report.
 * The constructor starts the layer, registers the class and stores its own pointer in the window's
 * user data, where the window procedure finds it again to fill the public records. Input helpers
 * inject a pointer event and then drain the message queue, so the resulting commands are already
 * recorded when they return. Pixel checks read the shared screen surface, not a window's own
 * drawing.
 */
#include "test_window.h"

#include <memory>
#include <string>

#include "gdi/dc.h"
#include "gdi/surface.h"
#include "host/headless/in_process.h"
#include "runtime/runtime.h"
#include "user/input.h"

namespace controls_test {

void start_layer() { win::runtime::start_headless_in_process(); }

namespace {

constexpr LPCWSTR kClassName = u"ControlsTestWindow";

void register_class() {
    // Set only when registration succeeds, so a failed attempt is tried again by the next window.
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = TestWindow::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    // A class brush may be a system colour index plus one; the offset keeps index 0 distinct from
    // a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kClassName;
    registered = RegisterClassW(&wc) != 0;
}

TestWindow* window_of(HWND hwnd) { return reinterpret_cast<TestWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

}  // namespace

TestWindow::TestWindow(int width, int height) {
    start_layer();
    register_class();
    hwnd_ = CreateWindowExW(0, kClassName, u"Controls", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                            GetModuleHandleW(nullptr), this);
    // Must come before the window is shown: until then the procedure finds null and leaves
    // messages, including those sent during creation, to DefWindowProcW.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(hwnd_, SW_SHOW);
    UpdateWindow(hwnd_);
    pump();
}

TestWindow::~TestWindow() {
    // A test may have destroyed the window already. The members are still alive here, so messages
    // sent during destruction can be recorded.
    if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
    pump();
}

HWND TestWindow::add(LPCWSTR cls, LPCWSTR text, DWORD style, RECT r, int id, DWORD ex_style) {
    // The rectangle holds edges, not a size: {10, 10, 26, 26} makes a 16 by 16 child at (10, 10).
    HWND child = CreateWindowExW(ex_style, cls, text, WS_CHILD | style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleW(nullptr), nullptr);
    if (child) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(dialog_font()), FALSE);
    UpdateWindow(hwnd_);
    return child;
}

int TestWindow::count(int id, WORD code) const {
    int n = 0;
    for (const Command& c : commands)
        if (c.id == id && c.code == code) ++n;
    return n;
}

LRESULT CALLBACK TestWindow::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TestWindow* self = window_of(hwnd);
    if (self) {
        switch (msg) {
            case WM_COMMAND:
                self->commands.push_back(
                    {LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
                return 0;
            case WM_DRAWITEM: {
                const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                self->draw_items.push_back(*item);
                // Read during the message, because the copied structure's hDC is only good while
                // the item is being drawn.
                self->pixel_at_draw_item.push_back(GetPixel(item->hDC, 2, 2));
                return TRUE;
            }
            case WM_PAINT: {
                // Paints its whole surface, so a repaint without erasing
                // (a moved caret) leaves nothing behind.
                PAINTSTRUCT ps;
                HDC hdc = BeginPaint(hwnd, &ps);
                FillRect(hdc, &ps.rcPaint, GetSysColorBrush(COLOR_WINDOW));
                EndPaint(hwnd, &ps);
                return 0;
            }
            case WM_CTLCOLORBTN:
                ++self->ctlcolor_btn_count;
                if (self->button_brush) return reinterpret_cast<LRESULT>(self->button_brush);
                break;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

void press(int x, int y) {
    win::input::pointer(win::input::Button::Down, x, y);
    pump();
}

void move_pointer(int x, int y) {
    win::input::pointer(win::input::Button::Move, x, y);
    pump();
}

void release(int x, int y) {
    win::input::pointer(win::input::Button::Up, x, y);
    pump();
}

void tap(int x, int y) {
    press(x, y);
    release(x, y);
}

HFONT dialog_font() { return win::gdi::dialog_font(u"MS Sans Serif", 8, FW_NORMAL, false); }

int dialog_line_height() {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dialog_font());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    // The old font goes back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm.tmHeight;
}

COLORREF pixel(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    const win::gdi::Surface& screen = win::gdi::screen();
    // Right and bottom are exclusive: at width 240, x = 239 is read and 240 gives CLR_INVALID.
    if (p.x < 0 || p.y < 0 || p.x >= screen.width || p.y >= screen.height) return CLR_INVALID;
    return win::gdi::colorref_from_pixel(screen.at(p.x, p.y));
}

}  // namespace controls_test
