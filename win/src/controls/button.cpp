// The "BUTTON" window procedure: push buttons and owner-drawn buttons, and
// everything that superclasses of "BUTTON" inherit.
#include <windows.h>

#include "controls/button_paint.h"
#include "controls/button_state.h"
#include "controls/common.h"
#include "controls/procs.h"

namespace win::controls {
namespace {

using namespace button;

// The coordinates are signed: under capture the pointer can be left of or above the client area,
// where they are negative.
bool pointer_inside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    return PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

// Pushed-state changes go through BM_SETSTATE sent to the window itself, so
// a superclass that draws over the face sees each one.
void set_pushed(HWND hwnd, bool pushed) { SendMessageW(hwnd, BM_SETSTATE, pushed ? TRUE : FALSE, 0); }

void repaint_later(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The flag changes before any painting, because the paint code reads it to draw the focus. The
// parent hears of it last.
void focus_changed(HWND hwnd, bool focused) {
    change(hwnd, Focused, focused);
    const DWORD style = style_of(hwnd);
    // An owner-drawn button paints at once so that its parent gets ODA_FOCUS; a later WM_PAINT
    // would report ODA_DRAWENTIRE.
    if (is_owner_drawn(style))
        paint_now(hwnd, ODA_FOCUS);
    else
        repaint_later(hwnd);
    if (style & BS_NOTIFY) notify_parent(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
}

// Ends a press without a click. One release can get here twice, through WM_CAPTURECHANGED and
// directly, and the Tracking test turns the second call into a no-op.
void stop_tracking(HWND hwnd) {
    if (!has(hwnd, Tracking)) return;
    change(hwnd, Tracking, false);
    if (has(hwnd, Pushed)) set_pushed(hwnd, false);
}

// Capture keeps the moves and the release coming to this window after the pointer leaves it.
void pointer_down(HWND hwnd) {
    SetCapture(hwnd);
    if (GetFocus() != hwnd) SetFocus(hwnd);
    change(hwnd, Tracking, true);
    set_pushed(hwnd, true);
}

// A click needs a press that began on this button and a release inside it. Without Tracking, the
// release is ignored.
void pointer_up(HWND hwnd, LPARAM lParam) {
    if (!has(hwnd, Tracking)) return;
    const bool inside = pointer_inside(hwnd, lParam);
    if (GetCapture() == hwnd) ReleaseCapture();  // WM_CAPTURECHANGED unpushes
    // Does the work when this window no longer held the capture, so that the branch above released
    // nothing.
    stop_tracking(hwnd);
    // Last, since the parent may destroy the button in its handler.
    if (inside) notify_parent(hwnd, BN_CLICKED);
}

// The dialog manager uses these codes to move the default frame between push buttons; owner-drawn
// buttons answer plain DLGC_BUTTON and take no part.
LRESULT dialog_code(DWORD style) {
    switch (type_of(style)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default: return DLGC_BUTTON;
    }
}

}  // namespace

// Mouse and keyboard handlers record the press in Tracking or SpaceDown and leave Pushed to
// BM_SETSTATE, which also repaints.
LRESULT CALLBACK button_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (HDC hdc = BeginPaint(hwnd, &ps)) {
                paint(hwnd, hdc, ODA_DRAWENTIRE);
                EndPaint(hwnd, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint covers the whole face
        case WM_SETTEXT: {
            // The new text must be stored first, since the paint reads it back from the window.
            LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            paint_now(hwnd, ODA_DRAWENTIRE);
            return result;
        }
        case WM_SETFONT:
            store_font(hwnd, reinterpret_cast<HFONT>(wParam));
            if (LOWORD(lParam)) repaint_later(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(stored_font(hwnd));
        case WM_ENABLE:
            // Disabling the button in mid-press cancels the press, and no BN_CLICKED follows.
            if (!wParam && has(hwnd, Tracking) && GetCapture() == hwnd) ReleaseCapture();
            stop_tracking(hwnd);
            repaint_later(hwnd);
            return 0;
        case WM_SETFOCUS:
            focus_changed(hwnd, true);
            return 0;
        case WM_KILLFOCUS:
            // The key's release will go to the window that gains the focus, so the button pops up
            // here, without a click.
            if (has(hwnd, SpaceDown)) {
                change(hwnd, SpaceDown, false);
                set_pushed(hwnd, false);
            }
            if (has(hwnd, Tracking) && GetCapture() == hwnd) ReleaseCapture();
            stop_tracking(hwnd);
            focus_changed(hwnd, false);
            return 0;
        case WM_GETDLGCODE:
            return dialog_code(style_of(hwnd));
        case WM_LBUTTONDBLCLK:
            // An owner-drawn button does not start tracking here, so the release that follows is
            // ignored. Other types treat the second press as a new one, and fast clicking gives a
            // click each time.
            if (is_owner_drawn(style_of(hwnd))) {
                notify_parent(hwnd, BN_DOUBLECLICKED);
                return 0;
            }
            pointer_down(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
            pointer_down(hwnd);
            return 0;
        case WM_MOUSEMOVE:
            if (has(hwnd, Tracking) && GetCapture() == hwnd) {
                bool inside = pointer_inside(hwnd, lParam);
                // Dragging out pops the button up and dragging back pushes it again; a message
                // goes out only when the side changes.
                if (inside != has(hwnd, Pushed)) set_pushed(hwnd, inside);
            }
            return 0;
        case WM_LBUTTONUP:
            pointer_up(hwnd, lParam);
            return 0;
        case WM_CAPTURECHANGED:
            stop_tracking(hwnd);
            return 0;
        case WM_KEYDOWN:
            if (wParam != VK_SPACE) break;
            // Either bit blocks the key, so space during a mouse press does nothing and its
            // release finds no SpaceDown.
            if (!has(hwnd, Tracking | SpaceDown)) {  // ignores the key's auto-repeat
                change(hwnd, SpaceDown, true);
                set_pushed(hwnd, true);
            }
            return 0;
        case WM_KEYUP:
            if (wParam != VK_SPACE) break;
            if (has(hwnd, SpaceDown)) {
                change(hwnd, SpaceDown, false);
                set_pushed(hwnd, false);
                // Comes after all state changes, as the parent may destroy the button while
                // handling it.
                notify_parent(hwnd, BN_CLICKED);
            }
            return 0;
        case BM_GETCHECK:
            return has_check_state(style_of(hwnd)) ? (state(hwnd) & CheckMask) : 0;
        case BM_SETCHECK:
            if (has_check_state(style_of(hwnd))) {
                // Only the low two bits count: a wParam of 5 is stored as 1.
                LONG check = static_cast<LONG>(wParam) & CheckMask;
                if ((state(hwnd) & CheckMask) != check) {
                    set_state(hwnd, (state(hwnd) & ~CheckMask) | check);
                    repaint_later(hwnd);
                }
            }
            return 0;
        case BM_GETSTATE:
            // A focused button held by the mouse has state 0x010C and reports 0x000C.
            return state(hwnd) & kReportedBits;
        case BM_SETSTATE: {
            bool pushed = wParam != 0;
            // Repeating the current state paints nothing. A change is painted at once, with
            // ODA_SELECT for an owner-drawn button.
            if (pushed != has(hwnd, Pushed)) {
                change(hwnd, Pushed, pushed);
                paint_now(hwnd, ODA_SELECT);
            }
            return 0;
        }
        case BM_SETSTYLE: {
            // Only the type bits are replaced, so alignment, BS_NOTIFY and the window styles
            // survive whatever else wParam holds.
            DWORD style = (style_of(hwnd) & ~static_cast<DWORD>(BS_TYPEMASK)) | (wParam & BS_TYPEMASK);
            SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
            if (LOWORD(lParam)) repaint_later(hwnd);
            return 0;
        }
        case BM_CLICK:
            // As a tap in the top-left corner: focus, push, release, click.
            if (IsWindowEnabled(hwnd)) {
                // An lParam of 0 is the point 0,0, which counts as inside any client area that is
                // not empty, so the release clicks.
                SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
                SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
            }
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace win::controls
