// Window positions and sizes, visibility and the enabled state.
#include <algorithm>

#include "kernel/handles.h"
#include "user/internal.h"

namespace win::user {

int caption_height(const Window* w) {
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a test for
    // nonzero would give a merely bordered window a caption.
    if ((w->style & WS_CAPTION) != WS_CAPTION) return 0;
    return (w->ex_style & WS_EX_TOOLWINDOW) ? 15 : 19;  // bar + separator line
}

int frame_width(const Window* w) {
    int width = 0;
    if ((w->style & WS_DLGFRAME) || (w->ex_style & WS_EX_DLGMODALFRAME) || (w->style & WS_THICKFRAME))
        width = 3;
    else if (w->style & WS_BORDER)
        width = 1;
    // The client edge adds to the outer border: a dialog frame with it is 3 + 2 = 5 wide, a plain
    // border 1 + 2 = 3.
    if (w->ex_style & WS_EX_CLIENTEDGE) width += 2;
    return width;
}

// Asks the window's own procedure for the client area, so a program can change it by handling
// WM_NCCALCSIZE. It must run after each change of w->rect, as set_window_rect does.
void recalc_client(Window* w) {
    if (w == desktop()) return;
    RECT r = w->rect;
    send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    // The procedure answered in parent coordinates; keep it relative to
    // the window's corner, never inverted.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    // With the window at {10, 20, 110, 80} and an answer of {13, 42, 107, 77}, the stored client
    // is {3, 22, 97, 57}.
    RECT client{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
    if (!EqualRect(&client, &w->client)) {
        w->client = client;
        forget_visible();  // the window's own client area and its children moved
    }
}

void set_style(Window* w, DWORD style) {
    DWORD old = w->style;
    w->style = style;
    // The exclusive or leaves just the bits that changed, so setting the same style again costs
    // nothing.
    if ((old ^ style) & (WS_VISIBLE | WS_CLIPCHILDREN)) forget_visible();
    if ((old ^ style) & (WS_CAPTION | WS_SYSMENU)) invalidate_frame(w);
}

// Takes the rectangle in parent coordinates. State is updated first, then the screen is
// invalidated, and the window's procedure hears of it last.
bool set_window_rect(Window* w, const RECT& rect, bool repaint) {
    // A move to where the window already is changes nothing on the screen.
    if (EqualRect(&rect, &w->rect)) return true;
    // Both old rectangles must be taken before w->rect and w->client change, as they are needed to
    // uncover the place the window leaves.
    RECT old_screen = screen_rect(w);
    RECT old_client = screen_client(w);
    bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    bool sized = (rect.right - rect.left) != (w->rect.right - w->rect.left) ||
                 (rect.bottom - rect.top) != (w->rect.bottom - w->rect.top);
    w->rect = rect;
    recalc_client(w);
    RECT new_screen = screen_rect(w);
    RECT new_client = screen_client(w);
    if (moved || sized) forget_visible();

    if (is_shown(w) && (moved || sized || repaint)) {
        gdi::Region changed(old_screen);
        changed.add(new_screen);
        // Without a repaint request, what stays where it was keeps its
        // pixels: the client area that did not move, and an unchanged frame.
        if (!repaint && old_client.left == new_client.left && old_client.top == new_client.top) {
            RECT kept;
            // If a client area grows from 100 by 50 to 120 by 50 at the same corner, the common
            // 100 by 50 keeps its pixels and only the rest is exposed.
            if (IntersectRect(&kept, &old_client, &new_client)) changed.subtract(kept);
            if (!moved && !sized) changed.subtract(new_screen);
        }
        expose(changed);
        if (sized || repaint) invalidate_frame(w);
        if (repaint) invalidate_client(w, nullptr, true, true);
    }
    // Sent only now so that a handler calling GetClientRect or GetWindowRect sees the new
    // geometry. WM_SIZE carries the client size, not the window's.
    if (sized)
        send(w, WM_SIZE, 0, MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    // The position is that of the client area's corner: a window at 10 with a client offset of 3
    // reports 13.
    if (moved) send(w, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    return true;
}

}  // namespace win::user

using namespace win;
using namespace win::user;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = find_window(hwnd);
    if (!w || !rect) {
        // The last error tells a null pointer from a handle that names no window.
        set_last_error(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = screen_rect(w);
    return TRUE;
}

// The corner is always 0, 0, so right and bottom are the client area's width and height.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = find_window(hwnd);
    if (!w || !rect) {
        set_last_error(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = {0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = find_window(hwnd);
    if (!w || !point) return FALSE;
    POINT o = client_origin(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = find_window(hwnd);
    if (!w || !point) return FALSE;
    POINT o = client_origin(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

// A null handle stands for the screen, with origin 0, 0. From a client origin of 100, 50 to one of
// 30, 20, each point shifts by 70, 30, and the result packs 70 in the low word and 30 in the high.
// Zero means either an unknown window or no shift.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = find_window(from);
        if (!w) return 0;
        a = client_origin(w);
    }
    if (to) {
        Window* w = find_window(to);
        if (!w) return 0;
        b = client_origin(w);
    }
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return MAKELONG(static_cast<WORD>(a.x - b.x), static_cast<WORD>(a.y - b.y));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    Window* w = find_window(hwnd);
    if (!w || w == desktop()) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Negative sizes become 0, which keeps the rectangle from being inverted.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    return set_window_rect(w, RECT{x, y, x + width, y + height}, repaint != FALSE) ? TRUE : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find_window(hwnd);
    if (!w || w == desktop()) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT r = w->rect;
    // The move comes first because the new right and bottom edges are measured from the moved
    // corner. OffsetRect keeps the size, which is what SWP_NOSIZE needs.
    if (!(flags & SWP_NOMOVE)) OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    // HWND_TOP is the null handle, so a caller passing nullptr raises the window unless
    // SWP_NOZORDER is set.
    if (!(flags & SWP_NOZORDER) && insertAfter == HWND_TOP) {
        bring_to_top(w);
        if (is_shown(w)) expose(gdi::Region(screen_rect(w)));
    }
    if (!(flags & (SWP_NOMOVE)) || !(flags & SWP_NOSIZE)) set_window_rect(w, r, !(flags & SWP_NOREDRAW));
    // Showing comes after the placement, so the window appears at its final position.
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// Returns whether the window had WS_VISIBLE before the call, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = find_window(hwnd);
    if (!w || w == desktop()) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL was_visible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (show != static_cast<bool>(was_visible)) {
        send(w, WM_SHOWWINDOW, show, 0);
        // The WM_SHOWWINDOW handler may have destroyed the window, so the handle is looked up
        // again before w is touched.
        if (!find_window(hwnd)) return was_visible;
        if (show) {
            w->style |= WS_VISIBLE;
            forget_visible();
            if (is_shown(w)) {
                expose(gdi::Region(screen_rect(w)));
                invalidate_frame(w);
                invalidate_client(w, nullptr, true, true);
            }
        } else {
            // Both are read while WS_VISIBLE is still set; afterwards is_shown would be false and
            // the area to uncover would be missed.
            bool was_shown = is_shown(w);
            RECT area = screen_rect(w);
            w->style &= ~WS_VISIBLE;
            forget_visible();
            if (was_shown) expose(gdi::Region(area));
            // Must follow the clearing of WS_VISIBLE: focus_lost_window passes the activation on
            // only if the window is no longer shown or is being destroyed.
            focus_lost_window(w);
        }
        if (is_top_level(w)) publish_top_levels();
    }
    // This stands outside the change test, so showing an already visible top-level window still
    // activates it.
    if (show && is_top_level(w) && command != SW_SHOWNA && !(w->style & WS_DISABLED)) activate(w, false);
    return was_visible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = find_window(hwnd);
    return (w && is_shown(w)) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find_window(hwnd);
    // Only the window's own bit counts; a child of a disabled parent can still report enabled.
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Equal values mean a real change: enabling a disabled window is 1 and 1, disabling an enabled
    // one 0 and 0. Otherwise no message is sent.
    if (static_cast<bool>(enable) == static_cast<bool>(was_disabled)) {
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            // Takes focus and capture away from the window and its children; being still shown, it
            // remains active.
            focus_lost_window(w);
        }
        note_accessible_change();
        send(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return was_disabled;
}

HWND WindowFromPoint(POINT point) {
    LRESULT hit;
    Window* w = window_at(point, &hit);
    return w ? w->hwnd : nullptr;
}

HWND ChildWindowFromPoint(HWND parentHandle, POINT point) {
    Window* parent = find_window(parentHandle);
    if (!parent) return nullptr;
    POINT o = client_origin(parent);
    // The point arrives in the parent's client coordinates and is moved to the screen, where the
    // children's rectangles are compared.
    POINT s{point.x + o.x, point.y + o.y};
    // The first child containing the point wins, hidden and disabled ones included. With no hit
    // the parent itself is returned, or null if the point lies outside it.
    for (Window* c : parent->children) {
        RECT r = screen_rect(c);
        if (PtInRect(&r, s)) return c->hwnd;
    }
    RECT r = screen_rect(parent);
    return PtInRect(&r, s) ? parentHandle : nullptr;
}
