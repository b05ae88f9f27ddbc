// Start-up of the window manager, the desktop, and what the rest of the
// layer asks of it.
#include <algorithm>

#include "gdi/surface.h"
#include "ipc/ipc.h"
#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/classes.h"
#include "user/internal.h"
#include "user/user.h"

namespace win::user {
namespace {

// Set before init does its work, so a nested or repeated call returns at once and registers
// nothing twice.
bool g_initialised = false;
// Null until set_system_classes stores a callback. init reads it once, so a callback stored after
// init has run is not called.
void (*g_register_system_classes)() = nullptr;

LRESULT CALLBACK desktop_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

void init() {
    if (g_initialised) return;
    g_initialised = true;
    WNDCLASSW desktop_class{};
    desktop_class.lpfnWndProc = desktop_proc;
    // A class background may be a system colour index plus one instead of a real brush; the extra
    // one keeps index 0 distinct from a null brush.
    desktop_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_DESKTOP + 1));
    desktop_class.lpszClassName = u"#32769";
    register_system_class(desktop_class);

    // Dialogs: DefDlgProcW, and the DWLP_MSGRESULT, DWLP_DLGPROC and DWLP_USER slots.
    WNDCLASSW dialog_class{};
    dialog_class.style = CS_PARENTDC;
    dialog_class.lpfnWndProc = DefDlgProcW;
    // Three pointer-sized slots: 24 bytes where LONG_PTR has 8, 12 where it has 4.
    dialog_class.cbWndExtra = static_cast<int>(3 * sizeof(LONG_PTR));
    dialog_class.lpszClassName = u"#32770";
    register_system_class(dialog_class);

    if (g_register_system_classes) g_register_system_classes();

    const gdi::Surface& screen = gdi::screen();
    // The class is looked up by name, so this has to come after the desktop class is registered
    // above.
    Window* d = make_desktop(find_class(u"#32769", nullptr), screen.width, screen.height);
    // The whole desktop starts out invalid and due for erasing, so its first paint covers the full
    // screen.
    d->update.add(d->rect);
    d->erase = true;

    ipc::on_foreground_request([](uint32_t hwnd) { SetForegroundWindow(make_handle<HWND>(hwnd)); });
}

void set_system_classes(void (*register_classes)()) { g_register_system_classes = register_classes; }

// Asks the program to close, as a user would. The loop walks the children from back to front
// without stopping, so the last match wins: with unowned windows A and B in list order, A is
// chosen.
void external_close() {
    if (!desktop()) return;
    Window* main = nullptr;
    // The program's main window: its first top-level window without owner.
    for (auto it = desktop()->children.rbegin(); it != desktop()->children.rend(); ++it)
        if (!(*it)->owner && !(*it)->destroying) main = *it;
    if (!main) return;
    deactivate_all();
    // Posted rather than sent: the window gets WM_CLOSE only when the program next takes messages
    // from its queue.
    PostMessageW(main->hwnd, WM_CLOSE, 0, 0);
}

// Without an active window the first shown child of the desktop supplies the title. The result is
// a reference into that window's text, or to a static string that outlives the call, so copy it if
// the window may change or go away.
const std::u16string& active_title() {
    static const std::u16string none;
    if (!desktop()) return none;
    Window* w = active_window();
    if (!w)
        for (Window* c : desktop()->children)
            if (is_shown(c)) {
                w = c;
                break;
            }
    return w ? w->text : none;
}

bool any_window_shown() {
    if (!desktop()) return false;
    for (Window* c : desktop()->children)
        if (!c->foreign && is_shown(c)) return true;
    return false;
}

HICON active_icon() {
    Window* w = desktop() ? active_window() : nullptr;
    if (!w) return nullptr;
    return w->small_icon ? w->small_icon : w->big_icon;
}

// Hidden windows are listed too, with their visibility as a flag. The list is a snapshot: later
// changes show up only after another call.
void publish_top_levels() {
    if (!desktop()) return;
    std::vector<ipc::PublishedWindow> list;
    for (Window* c : desktop()->children)
        list.push_back(ipc::PublishedWindow{handle_value(c->hwnd), c->cls ? c->cls->name : u"", c->text,
                                            (c->style & WS_VISIBLE) != 0});
    ipc::publish(std::move(list));
}

}  // namespace win::user

using namespace win;
using namespace win::user;

// A null class or title matches anything. Class names compare without regard to case, titles
// exactly. This process's own list is searched first, and other processes are asked only when it
// has no match.
HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    if (desktop()) {
        for (Window* c : desktop()->children) {
            if (c->destroying) continue;
            if (className && !(c->cls && text::equal_ignore_case(c->cls->name, text::view(className)))) continue;
            if (windowName && c->text != text::view(windowName)) continue;
            return c->hwnd;
        }
    }
    if (!windowName) return nullptr;
    std::u16string title(text::view(windowName));
    std::u16string cls = className ? std::u16string(text::view(className)) : std::u16string();
    // A null pointer, not an empty string, stands for "any class" here.
    auto found = ipc::find(className ? &cls : nullptr, title);
    if (!found) return nullptr;
    // The remote handle means nothing in this process, so the caller gets the handle of a local
    // entry that stands for the remote window.
    return add_foreign(found->pid, found->hwnd)->hwnd;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return gdi::screen().width;
        case SM_CYSCREEN: return gdi::screen().height;
        case SM_CXVSCROLL: return 13;
        case SM_CYCAPTION: return 19;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 3;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CYSMCAPTION: return 15;
        // Goes with kDoubleClickDistance in input.cpp, which allows 2 pixels to either side;
        // change them together.
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
    }
    return 0;
}

// The same value as kDoubleClickMs in input.cpp, which decides what counts as a double-click.
UINT GetDoubleClickTime(void) { return 500; }

void MessageBeep(UINT) {}

BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (!r) return FALSE;
    *r = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r) { return SetRect(r, 0, 0, 0, 0); }

BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }

// The right and bottom edges lie outside: a rectangle from 0 to 10 holds 9 but not 10, so
// adjoining rectangles never share a point.
BOOL PtInRect(const RECT* r, POINT p) {
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Each side moves, so the width changes by twice dx. {0,0,10,10} with -1, -1 becomes {1,1,9,9}.
BOOL InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

// Works in a local, so dst may be the same rectangle as a or b. {0,0,10,10} and {5,5,20,20} give
// {5,5,10,10}; rectangles that only touch give an empty result and FALSE.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // An empty operand is left out, otherwise {0,0,0,0} would stretch the union to the origin.
    if (IsRectEmpty(a)) {
        *dst = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    } else if (IsRectEmpty(b)) {
        *dst = *a;
    } else {
        *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(dst);
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}
