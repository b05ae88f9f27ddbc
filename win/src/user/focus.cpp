// Keyboard focus, the active and foreground window, and mouse capture.
//
// The program's top-level windows share one desktop window of the host. The
// active window is the top-level window the player works with; it is also
// the foreground window while the host's desktop window has the focus.
#include <vector>

#include "ipc/ipc.h"
#include "kernel/handles.h"
#include "kernel/loop.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/user.h"

namespace win::user {
namespace {

HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;
bool g_host_focused = true;

bool within(const Window* w, const Window* ancestor) {
    for (; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

// The window to activate when the active one goes away: its owner if it
// can take it, else the topmost shown and enabled top-level window.
Window* successor_of(const Window* gone) {
    if (Window* owner = find_window(gone->owner))
        if (is_shown(owner) && !(owner->style & WS_DISABLED) && !owner->destroying) return owner;
    for (Window* c : desktop()->children)
        if (c != gone && is_shown(c) && !(c->style & WS_DISABLED) && !c->destroying) return c;
    return nullptr;
}

// A disabled window with a modal dialog over it: the dialog is what the
// player gets when the window is asked to come forward.
Window* enabled_popup_of(Window* top) {
    if (!(top->style & WS_DISABLED)) return top;
    for (Window* c : desktop()->children)
        if (c->owner == top->hwnd && is_shown(c)) return enabled_popup_of(c);
    return top;
}

}  // namespace

Window* active_window() { return find_window(g_active); }

void activate(Window* w, bool by_mouse) {
    w = top_level_of(w);
    if (!w || w->destroying) return;
    Window* old = find_window(g_active);
    bool was_front = desktop()->children.front() == w;
    if (old != w) {
        g_active = w->hwnd;
        if (old) {
            send(old, WM_NCACTIVATE, FALSE, 0);
            send(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(w->hwnd));
        }
    }
    if (!was_front) {
        bring_to_top(w);
        expose(gdi::Region(screen_rect(w)));
    }
    if (old != w && find_window(w->hwnd)) {
        send(w, WM_NCACTIVATE, TRUE, 0);
        send(w, WM_ACTIVATE, by_mouse ? WA_CLICKACTIVE : WA_ACTIVE,
             reinterpret_cast<LPARAM>(old ? old->hwnd : nullptr));
    }
}

void deactivate_all() {
    Window* old = find_window(g_active);
    if (!old) return;
    g_active = nullptr;
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, WA_INACTIVE, 0);
}

void host_focus_changed(bool focused) {
    if (g_host_focused == focused) return;
    g_host_focused = focused;
    if (Window* w = find_window(g_active)) {
        send(w, WM_NCACTIVATE, focused, 0);
        invalidate_frame(w);
    }
    // As when Win32 switches to another application and back: every
    // top-level window of the program hears it, whichever was active.
    std::vector<HWND> tops;
    for (Window* c : desktop()->children) tops.push_back(c->hwnd);
    for (HWND top : tops)
        if (Window* w = find_window(top); w && !w->destroying) send(w, WM_ACTIVATEAPP, focused, 0);
}

void focus_lost_window(Window* w) {
    if (Window* cap = find_window(g_capture); cap && within(cap, w)) ReleaseCapture();
    Window* focus = find_window(g_focus);
    if (focus && within(focus, w)) {
        Window* next = (w->parent && w->parent != desktop() && !w->parent->destroying) ? w->parent : nullptr;
        SetFocus(next ? next->hwnd : nullptr);
    }
    // A disabled window stays active, as on Win32: only hiding and
    // destroying hand the activation on.
    Window* active = find_window(g_active);
    if (active && within(active, w) && (w->destroying || !is_shown(w))) {
        g_active = nullptr;
        if (Window* next = successor_of(active)) activate(next, false);
    }
}

}  // namespace win::user

void win::input::host_focus(bool focused) { win::user::host_focus_changed(focused); }

using namespace win;
using namespace win::user;

HWND GetFocus(void) { return find_window(g_focus) ? g_focus : nullptr; }

HWND SetFocus(HWND hwnd) {
    HWND old = GetFocus();
    Window* w = nullptr;
    if (hwnd) {
        w = find_window(hwnd);
        if (!w || w->destroying) {
            set_last_error(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if (old == hwnd) return old;
        Window* top = top_level_of(w);
        if (top && top->hwnd != g_active) {
            activate(top, false);
            if (!find_window(hwnd)) return old;
        }
    } else if (!old) {
        return nullptr;
    }
    old = GetFocus();
    if (old == hwnd) return old;
    g_focus = hwnd;
    if (Window* o = find_window(old)) send(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (w && find_window(hwnd) && g_focus == hwnd) {
        send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        if (Window* top = top_level_of(w); top && top->dialog && top != w) dialog_focus_changed(top, w);
    }
    return old;
}

HWND GetActiveWindow(void) { return find_window(g_active) ? g_active : nullptr; }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = GetActiveWindow();
    Window* w = find_window(hwnd);
    if (!w) return nullptr;
    activate(w, false);
    return old;
}

HWND GetForegroundWindow(void) { return g_host_focused ? GetActiveWindow() : nullptr; }

BOOL SetForegroundWindow(HWND hwnd) {
    Window* any = find_any_window(hwnd);
    if (!any) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (any->foreign) return ipc::request_foreground(ipc::ForeignWindow{any->foreign_pid, any->foreign_hwnd}) ? TRUE : FALSE;
    Window* top = top_level_of(any);
    if (!top) return FALSE;
    activate(enabled_popup_of(top), false);
    if (loop::Loop* l = loop::current()) l->raise();
    return TRUE;
}

HWND SetCapture(HWND hwnd) {
    HWND old = GetCapture();
    if (!find_window(hwnd)) return old;
    g_capture = hwnd;
    if (Window* o = find_window(old); o && old != hwnd)
        send(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND GetCapture(void) { return find_window(g_capture) ? g_capture : nullptr; }

BOOL ReleaseCapture(void) {
    HWND old = GetCapture();
    g_capture = nullptr;
    if (Window* o = find_window(old)) send(o, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
