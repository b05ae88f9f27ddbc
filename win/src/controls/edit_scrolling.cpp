// Scrolling by the scroll bar, WM_VSCROLL and the wheel.
#include <algorithm>

#include "controls/edit_scrolling.h"

namespace win::controls::edit {
namespace {

// Turns scroll bar presses, WM_VSCROLL requests and wheel turns into a new first line for
// scroll_to, which limits it to the valid range, so the sums here may overshoot. A press records
// its part in the window state and takes the capture; while that part is the thumb, mouse moves
// scroll, until the release clears it. The bar's geometry is in window coordinates, so mouse
// points are converted before they are compared with it.
constexpr int kWheelLines = 3;
constexpr int kWheelDelta = 120;

POINT screen_to_window(HWND hwnd, LPARAM lParam) {
    RECT window;
    GetWindowRect(hwnd, &window);
    return {GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top};
}

// WM_MOUSEMOVE gives a client point, unlike the non-client messages, so it goes through the screen
// to reach window coordinates.
POINT client_to_window(HWND hwnd, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    RECT window;
    GetWindowRect(hwnd, &window);
    return {p.x - window.left, p.y - window.top};
}

void scroll_by_part(HWND hwnd, EditWindow& e, ScrollPart part) {
    // A page keeps one line of the old view for context: 10 visible lines scroll by 9. The minimum
    // of 1 keeps a one-line view moving.
    int page = std::max(1, visible_lines(hwnd, e) - 1);
    switch (part) {
        case ScrollPart::LineUp: scroll_to(hwnd, e, e.first_line - 1); break;
        case ScrollPart::LineDown: scroll_to(hwnd, e, e.first_line + 1); break;
        case ScrollPart::PageUp: scroll_to(hwnd, e, e.first_line - page); break;
        case ScrollPart::PageDown: scroll_to(hwnd, e, e.first_line + page); break;
        default: break;
    }
}

}  // namespace

LRESULT scroll_bar_hit(HWND hwnd, const EditWindow& e, LPARAM screen_point, LRESULT frame_hit) {
    if (!has_scroll_bar(hwnd)) return frame_hit;
    RECT bar = scroll_bar(hwnd, e).bar;
    return PtInRect(&bar, screen_to_window(hwnd, screen_point)) ? HTVSCROLL : frame_hit;
}

void scroll_bar_pressed(HWND hwnd, EditWindow& e, LPARAM lParam) {
    POINT p = screen_to_window(hwnd, lParam);
    ScrollBar bar = scroll_bar(hwnd, e);
    ScrollPart part = bar.hit(p);
    if (part == ScrollPart::None) return;
    // A thumb press scrolls nothing yet. It remembers how far below the thumb's top it was
    // grabbed, so that during the drag the thumb stays under the pointer instead of jumping to it.
    if (part == ScrollPart::Thumb)
        e.drag_offset = p.y - bar.thumb.top;
    else
        scroll_by_part(hwnd, e, part);
    e.pressed = part;
    SetCapture(hwnd);
    draw_scroll_bar(hwnd, e);
}

void scroll_bar_dragged(HWND hwnd, EditWindow& e, LPARAM lParam) {
    if (e.pressed != ScrollPart::Thumb) return;
    POINT p = client_to_window(hwnd, lParam);
    ScrollBar bar = scroll_bar(hwnd, e);
    scroll_to(hwnd, e, bar.first_line_for(p.y - e.drag_offset, scroll_range(hwnd, e)));
}

void scroll_bar_released(HWND hwnd, EditWindow& e) {
    // A release can be reported twice, by the button and by the lost capture; the second call
    // stops here without redrawing.
    if (e.pressed == ScrollPart::None) return;
    e.pressed = ScrollPart::None;
    draw_scroll_bar(hwnd, e);
}

void vscroll(HWND hwnd, EditWindow& e, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case SB_LINEUP: scroll_by_part(hwnd, e, ScrollPart::LineUp); break;
        case SB_LINEDOWN: scroll_by_part(hwnd, e, ScrollPart::LineDown); break;
        case SB_PAGEUP: scroll_by_part(hwnd, e, ScrollPart::PageUp); break;
        case SB_PAGEDOWN: scroll_by_part(hwnd, e, ScrollPart::PageDown); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: scroll_to(hwnd, e, static_cast<short>(HIWORD(wParam))); break;
        case SB_TOP: scroll_to(hwnd, e, 0); break;
        case SB_BOTTOM: scroll_to(hwnd, e, scroll_range(hwnd, e).max_first()); break;
    }
}

void wheel(HWND hwnd, EditWindow& e, WPARAM wParam) {
    int delta = static_cast<short>(HIWORD(wParam));
    // A positive delta scrolls toward the start: 120 gives -3 lines.
    int lines = -delta * kWheelLines / kWheelDelta;
    // Small deltas would otherwise be lost to integer division: 30 gives -90 / 120, which is 0,
    // and is raised to one line up.
    if (lines == 0 && delta != 0) lines = delta > 0 ? -1 : 1;
    scroll_to(hwnd, e, e.first_line + lines);
}

}  // namespace win::controls::edit
