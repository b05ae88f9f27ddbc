// CreateCaret, DestroyCaret, SetCaretPos, ShowCaret and HideCaret.
//
// The caret is a steady bar, not a blinking one: an idle program then needs
// no timer and uses no CPU. It is not drawn into the screen directly; every
// change invalidates the caret's old and new places, and the window manager
// calls draw_caret after the owner's paint, so the caret rides on the
// normal painting and is never wiped out by it.
#include "user/internal.h"
#include "user/user.h"

namespace win::user {
namespace {

struct Caret {
    HWND owner = nullptr;
    int width = 1;
    int height = 0;
    POINT position{0, 0};
    int hide_level = 1;  // a new caret is hidden until ShowCaret

    bool visible() const { return owner && hide_level == 0; }
    RECT rect() const { return {position.x, position.y, position.x + width, position.y + height}; }
};

Caret g_caret;

void invalidate_caret() {
    if (!g_caret.visible() || !IsWindow(g_caret.owner)) return;
    RECT r = g_caret.rect();
    InvalidateRect(g_caret.owner, &r, FALSE);
}

bool owns_caret(HWND hwnd) { return g_caret.owner && (!hwnd || hwnd == g_caret.owner); }

}  // namespace

HWND caret_owner() { return g_caret.owner; }

void draw_caret(HWND hwnd, HDC hdc) {
    if (!hdc || hwnd != g_caret.owner || !g_caret.visible()) return;
    RECT r = g_caret.rect();
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace win::user

using win::user::g_caret;

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd)) return FALSE;
    DestroyCaret();
    g_caret.owner = hwnd;
    g_caret.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    if (g_caret.width <= 0) g_caret.width = 1;
    g_caret.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    g_caret.position = {0, 0};
    g_caret.hide_level = 1;
    return TRUE;
}

BOOL DestroyCaret(void) {
    if (!g_caret.owner) return FALSE;
    win::user::invalidate_caret();
    g_caret = {};
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!g_caret.owner) return FALSE;
    if (g_caret.position.x == x && g_caret.position.y == y) return TRUE;
    win::user::invalidate_caret();
    g_caret.position = {x, y};
    win::user::invalidate_caret();
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    if (!win::user::owns_caret(hwnd) || g_caret.hide_level == 0) return FALSE;
    if (--g_caret.hide_level == 0) win::user::invalidate_caret();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!win::user::owns_caret(hwnd)) return FALSE;
    win::user::invalidate_caret();
    ++g_caret.hide_level;
    return TRUE;
}
