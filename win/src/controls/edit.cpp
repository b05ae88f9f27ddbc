// The "EDIT" window procedure: a multi-line edit box with word wrap, a
// caret, keyboard editing and its own vertical scroll bar.
#include <algorithm>
#include <memory>
#include <string>

#include <windows.h>

#include "controls/common.h"
#include "controls/edit_scrolling.h"
#include "controls/edit_window.h"
#include "controls/procs.h"
#include "user/user.h"

namespace win::controls {
namespace {

using namespace edit;

// The text of the window itself follows the edit's, so every way of
// reading it gives the same answer.
void mirror_text(HWND hwnd, const EditWindow& e) {
    // This goes straight to DefWindowProcW because SetWindowTextW would send WM_SETTEXT to
    // edit_proc, which calls this function again without end.
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.model.text().c_str()));
}

// Common tail of every edit made by keyboard. The window text is mirrored before EN_UPDATE, and
// EN_CHANGE comes last, when the view, the caret and the scroll bar already match the new text.
void text_changed(HWND hwnd, EditWindow& e) {
    mirror_text(hwnd, e);
    notify_parent(hwnd, EN_UPDATE);
    InvalidateRect(hwnd, nullptr, FALSE);
    // A change can remove lines below the view: keep the view filled.
    e.first_line = std::min(e.first_line, scroll_range(hwnd, e).max_first());
    caret_moved(hwnd, e);
    draw_scroll_bar(hwnd, e);
    notify_parent(hwnd, EN_CHANGE);
}


void paint(HWND hwnd, EditWindow& e, HDC hdc) {
    RECT client = client_rect(hwnd);
    UINT ctlcolor = (is_read_only(hwnd) || !IsWindowEnabled(hwnd)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    fill_with(hdc, client, control_brush(hwnd, ctlcolor, hdc));
    ScopedSelect font(hdc, e.font);
    // The parent may set a text colour of its own while it answers the colour message in
    // control_brush, so the grey of a disabled edit has to be set after that call.
    if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(hdc, TRANSPARENT);
    const auto& lines = e.model.lines();
    const std::u16string& text = e.model.text();
    int last = std::min(static_cast<int>(lines.size()), e.first_line + visible_lines(hwnd, e) + 1);
    for (int i = e.first_line; i < last; ++i) {
        const edit::Line& line = lines[i];
        if (line.end > line.start)
            TextOutW(hdc, kMarginX, (i - e.first_line) * e.line_height, text.c_str() + line.start,
                     static_cast<int>(line.end - line.start));
    }
}

// Keys that move the caret leave the switch and end in caret_moved. A successful delete returns
// early, since text_changed has already called it, and keys not listed here leave the caret alone.
void key_down(HWND hwnd, EditWindow& e, WPARAM key) {
    bool control = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        case VK_LEFT: e.model.move_left(); break;
        case VK_RIGHT: e.model.move_right(); break;
        case VK_UP: e.model.move_lines(-1); break;
        case VK_DOWN: e.model.move_lines(1); break;
        case VK_PRIOR: e.model.move_lines(-visible_lines(hwnd, e)); break;
        case VK_NEXT: e.model.move_lines(visible_lines(hwnd, e)); break;
        case VK_HOME: control ? e.model.move_to_text_start() : e.model.move_home(); break;
        case VK_END: control ? e.model.move_to_text_end() : e.model.move_end(); break;
        case VK_DELETE:
            if (!is_read_only(hwnd) && e.model.delete_forward()) {
                text_changed(hwnd, e);
                return;
            }
            break;
        default: return;
    }
    caret_moved(hwnd, e);
}

// Takes the characters that WM_CHAR delivers. Enter becomes the two units CR LF, and only in a
// multi-line edit; Tab and other control codes, and 0x7F, are dropped. The parent is notified only
// when the model reports a change.
void char_typed(HWND hwnd, EditWindow& e, WCHAR c) {
    if (is_read_only(hwnd)) return;
    bool changed = false;
    if (c == u'\b')
        changed = e.model.backspace();
    else if (c == u'\r')
        changed = is_multiline(hwnd) && e.model.insert(u"\r\n");
    else if (c >= 0x20 && c != 0x7F)
        changed = e.model.insert(std::u16string_view(&c, 1));
    if (changed) text_changed(hwnd, e);
}

void tap(HWND hwnd, EditWindow& e, LPARAM lParam) {
    // SetFocus runs the WM_SETFOCUS case before it returns, so the caret exists by the time
    // caret_moved is called below.
    if (GetFocus() != hwnd) SetFocus(hwnd);
    int y = GET_Y_LPARAM(lParam);
    int line = e.first_line + (y >= 0 ? y / e.line_height : -1);
    e.model.place(line, GET_X_LPARAM(lParam) - kMarginX);
    caret_moved(hwnd, e);
}


LRESULT dialog_code(HWND hwnd, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Enter is claimed only when the dialog manager passes the message itself and the edit is
    // multi-line with ES_WANTRETURN. VK_RETURN equals the carriage return character, so one
    // comparison serves both WM_KEYDOWN and WM_CHAR.
    if (msg && (style_of(hwnd) & ES_WANTRETURN) && is_multiline(hwnd) &&
        (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT copy_text(const EditWindow& e, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!out || size == 0) return 0;
    const std::u16string& text = e.model.text();
    // `size` counts the terminator as well. For "hello" and a size of 4, three units and the
    // terminator are written and 3 is returned. A size of 0 has returned above, so the subtraction
    // cannot wrap around.
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

}  // namespace

// The EditWindow lives from WM_NCCREATE to WM_NCDESTROY, with its pointer in the window's extra
// bytes at offset 0. The two messages handled before the null check do not need an existing state.
LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditWindow* e = state_of(hwnd);
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new EditWindow));
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCCALCSIZE) {
        // The frame first, then the scroll bar along the right edge.
        LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        // lParam points to a RECT or to an NCCALCSIZE_PARAMS, whose first member is the same
        // rectangle, so the cast fits both forms.
        auto* r = reinterpret_cast<RECT*>(lParam);
        // The limit keeps a window narrower than the bar from getting a negative width: with left
        // 0, right 10 and a bar of 16, right becomes 0.
        if (r && has_scroll_bar(hwnd)) r->right = std::max(r->left, r->right - GetSystemMetrics(SM_CXVSCROLL));
        return result;
    }
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    if (!e) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            relayout_for_size(hwnd, *e);
            // The name may be a resource ordinal instead of a pointer, and reading that as a
            // string would access an invalid address.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e->model.set_text(cs->lpszName);
            return 0;
        }
        case WM_NCDESTROY: {
            // DestroyCaret acts on the program's one caret, so ownership is checked first;
            // otherwise another window could lose its caret.
            if (user::caret_owner() == hwnd) DestroyCaret();
            // The slot is cleared before the object is freed, so any message sent during the final
            // default handling finds null instead of a dying state.
            SetWindowLongPtrW(hwnd, 0, 0);
            std::unique_ptr<EditWindow> gone(e);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        case WM_NCPAINT: {
            LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            draw_scroll_bar(hwnd, *e);
            return result;
        }
        case WM_NCHITTEST:
            return scroll_bar_hit(hwnd, *e, lParam, DefWindowProcW(hwnd, msg, wParam, lParam));
        case WM_NCLBUTTONDOWN:
            if (wParam == HTVSCROLL && has_scroll_bar(hwnd)) {
                scroll_bar_pressed(hwnd, *e, lParam);
                return 0;
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (HDC hdc = BeginPaint(hwnd, &ps)) {
                paint(hwnd, *e, hdc);
                EndPaint(hwnd, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole client area
        case WM_SIZE:
            // The lines are laid out again first, because the caret's position depends on them.
            relayout_for_size(hwnd, *e);
            place_caret(hwnd, *e);
            InvalidateRect(hwnd, nullptr, FALSE);
            draw_scroll_bar(hwnd, *e);
            return 0;
        case WM_SETTEXT: {
            auto* text = reinterpret_cast<LPCWSTR>(lParam);
            e->model.set_text(text ? std::u16string(text) : std::u16string());
            // The new text may have fewer lines than the old view position, so the view starts
            // again at the top.
            e->first_line = 0;
            mirror_text(hwnd, *e);
            place_caret(hwnd, *e);
            InvalidateRect(hwnd, nullptr, FALSE);
            draw_scroll_bar(hwnd, *e);
            // A multi-line edit sends no EN_CHANGE when its text is set by message; typing reports
            // it in both kinds through text_changed.
            if (!is_multiline(hwnd)) notify_parent(hwnd, EN_CHANGE);
            UpdateWindow(hwnd);
            return TRUE;
        }
        case WM_GETTEXT:
            return copy_text(*e, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(e->model.text().size());
        case WM_SETFONT:
            e->set_font(reinterpret_cast<HFONT>(wParam));
            relayout_for_size(hwnd, *e);
            if (user::caret_owner() == hwnd) {
                // A caret's height is fixed when it is created, so a new font needs a new caret.
                // CreateCaret replaces the old one and leaves the new one hidden until ShowCaret.
                CreateCaret(hwnd, nullptr, 1, e->line_height);
                place_caret(hwnd, *e);
                ShowCaret(hwnd);
            }
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(e->font);
        case WM_ENABLE:
            // Both the colour message and the text colour chosen in paint depend on the enabled
            // state.
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            CreateCaret(hwnd, nullptr, 1, e->line_height);
            place_caret(hwnd, *e);
            ShowCaret(hwnd);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (user::caret_owner() == hwnd) DestroyCaret();
            notify_parent(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_GETDLGCODE:
            return dialog_code(hwnd, lParam);
        case WM_KEYDOWN:
            key_down(hwnd, *e, wParam);
            return 0;
        case WM_CHAR:
            char_typed(hwnd, *e, static_cast<WCHAR>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            tap(hwnd, *e, lParam);
            return 0;
        case WM_MOUSEMOVE:
            // While the window holds the mouse capture, moves over the scroll bar's strip arrive
            // as client messages too, so a drag is followed here.
            scroll_bar_dragged(hwnd, *e, lParam);
            return 0;
        case WM_LBUTTONUP:
            // ReleaseCapture sends WM_CAPTURECHANGED at once, so scroll_bar_released runs inside
            // it and again on the next line; it must tolerate the second call.
            if (e->pressed != ScrollPart::None && GetCapture() == hwnd) ReleaseCapture();
            scroll_bar_released(hwnd, *e);
            return 0;
        case WM_CAPTURECHANGED:
            scroll_bar_released(hwnd, *e);
            return 0;
        case WM_VSCROLL:
            vscroll(hwnd, *e, wParam);
            return 0;
        case WM_MOUSEWHEEL:
            wheel(hwnd, *e, wParam);
            return 0;
        case EM_GETSEL: {
            auto caret = static_cast<DWORD>(e->model.caret());
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = caret;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = caret;
            // Start and end are both the caret, since there is no selection. The result keeps only
            // the low 16 bits of each, while the two pointers receive the full position.
            return MAKELRESULT(caret, caret);
        }
        case EM_SETSEL: {
            // No selection is kept: the caret goes to the selection's end.
            auto end = static_cast<LONG>(lParam);
            // A negative end, such as the -1 of "select all", puts the caret behind the last
            // character. The start in wParam is ignored.
            e->model.set_caret(end < 0 ? e->model.text().size() : static_cast<size_t>(end));
            place_caret(hwnd, *e);
            return 0;
        }
        case EM_SCROLLCARET:
            caret_moved(hwnd, *e);
            return 0;
        case EM_GETLINECOUNT:
            return static_cast<LRESULT>(e->model.lines().size());
        case EM_GETFIRSTVISIBLELINE:
            return e->first_line;
        case EM_SETREADONLY: {
            DWORD style = style_of(hwnd);
            style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
            SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
            // A read-only edit asks its parent for the brush with WM_CTLCOLORSTATIC, so the
            // background may change with the style.
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace win::controls
