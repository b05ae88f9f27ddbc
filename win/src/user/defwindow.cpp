// DefWindowProcW: what a window does with a message its procedure leaves.
#include "gdi/dc.h"
#include "kernel/handles.h"
#include "kernel/text.h"
#include "user/internal.h"
#include "user/user.h"

namespace win::user {
namespace {

// Returns null when the window has no class or its class has no background; WM_ERASEBKGND then
// answers 0.
HBRUSH class_brush(const Window* w) {
    HBRUSH b = w->cls ? w->cls->background : nullptr;
    // A system colour index + 1 may stand for its brush, as on Windows.
    auto v = reinterpret_cast<uintptr_t>(b);
    // A background of 16 yields the brush of colour index 15. Null fails the v > 0 test and stays
    // null, and a value above 31 passes through as a real brush handle.
    if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v - 1));
    return b;
}

// IS_INTRESOURCE holds for pointer values below 65536, null included, so a null or ordinal text
// empties the window's text instead of being read as a string.
void set_text(Window* w, LPCWSTR text) {
    w->text = IS_INTRESOURCE(text) ? std::u16string() : std::u16string(text::view(text));
    note_accessible_change();
}

}  // namespace

// Besides returning the fill brush it sets the DC's text and background colours, so text drawn
// opaquely matches the fill. Any other message gives null.
HBRUSH default_ctlcolor(UINT msg, HDC hdc) {
    switch (msg) {
        case WM_CTLCOLOREDIT:
            SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
            return GetSysColorBrush(COLOR_WINDOW);
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORDLG:
            SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
            SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
            return GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
}

}  // namespace win::user

using namespace win;
using namespace win::user;

LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCCREATE: {
            // A missing name leaves the text as it is. The answer must be nonzero, since zero from
            // WM_NCCREATE means that creation is refused.
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            if (cs && cs->lpszName) set_text(w, cs->lpszName);
            return TRUE;
        }
        case WM_NCCALCSIZE:
            // recalc_client sends the window's rectangle here and takes what is left in it as the
            // client area.
            calc_client(w, reinterpret_cast<RECT*>(lParam));
            return 0;
        case WM_NCHITTEST:
            // The macros sign-extend each half, so negative screen coordinates survive the
            // unpacking.
            return nc_hit_test(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT:
            draw_frame(w);
            return 0;
        case WM_NCACTIVATE:
            if (is_shown(w) && caption_height(w)) draw_frame(w);
            return TRUE;
        case WM_NCLBUTTONDOWN:
            nc_button_down(w, wParam);
            return 0;
        case WM_SETTEXT:
            set_text(w, reinterpret_cast<LPCWSTR>(lParam));
            if (caption_height(w) && is_shown(w)) draw_frame(w);
            if (is_top_level(w)) publish_top_levels();
            return TRUE;
        case WM_GETTEXT:
            return text::copy_to_buffer(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH:
            // The terminator is not counted; a caller needs room for one character more.
            return static_cast<LRESULT>(w->text.size());
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The empty pair validates the update region; otherwise WM_PAINT would keep coming
            // back.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND: {
            HBRUSH brush = class_brush(w);
            if (!brush) return 0;
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits do not belong to the command: 0xF063 masks to 0xF060, SC_CLOSE.
            // Going through WM_CLOSE lets the window's procedure still decline.
            if ((wParam & 0xfff0) == SC_CLOSE) send(w, WM_CLOSE, 0, 0);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && is_top_level(w)) {
                HWND focus = GetFocus();
                // Focus already on the window or inside it is kept. activate sets the active
                // window before it sends WM_ACTIVATE, so this SetFocus does not activate it again.
                if (!focus || (focus != hwnd && !IsChild(hwnd, focus))) SetFocus(hwnd);
            }
            return 0;
        case WM_SETICON: {
            // Any wParam other than ICON_SMALL means the big icon. The replaced handle goes back
            // to the sender and is not destroyed here.
            HICON old = wParam == ICON_SMALL ? w->small_icon : w->big_icon;
            (wParam == ICON_SMALL ? w->small_icon : w->big_icon) = reinterpret_cast<HICON>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_GETICON:
            return reinterpret_cast<LRESULT>(wParam == ICON_SMALL ? w->small_icon : w->big_icon);
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLOREDIT:
            return reinterpret_cast<LRESULT>(default_ctlcolor(msg, reinterpret_cast<HDC>(wParam)));
        case WM_MOUSEACTIVATE:
            return 1;  // MA_ACTIVATE
        case WM_SETCURSOR:
            return TRUE;
    }
    return 0;
}
