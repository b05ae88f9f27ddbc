// The "EDIT" window procedure: a multi-line edit box with word wrap, a
// caret, keyboard editing and its own vertical scroll bar.
#include <algorithm>
#include <memory>
#include <string>

#include <windows.h>

#include "controls/caret.h"
#include "controls/common.h"
#include "controls/edit_model.h"
#include "controls/procs.h"
#include "controls/scroll_bar.h"

namespace win::controls {
namespace {

using edit::EditModel;

constexpr int kMarginX = 2;  // text inset from the left and right edges
constexpr int kWheelLines = 3;

struct EditWindow {
    EditModel model;
    HDC measure_dc = nullptr;  // memory DC holding the font, for text widths
    HGDIOBJ default_font = nullptr;
    HFONT font = nullptr;
    int line_height = 1;
    int first_line = 0;
    ScrollPart pressed = ScrollPart::None;  // scroll-bar part held down
    int drag_offset = 0;                    // pointer to thumb top, while dragging

    EditWindow() : measure_dc(CreateCompatibleDC(nullptr)) { update_metrics(); }
    ~EditWindow() {
        if (measure_dc) {
            if (default_font) SelectObject(measure_dc, default_font);
            DeleteDC(measure_dc);
        }
    }
    EditWindow(const EditWindow&) = delete;
    EditWindow& operator=(const EditWindow&) = delete;

    void set_font(HFONT new_font) {
        font = new_font;
        if (measure_dc) {
            HGDIOBJ old = SelectObject(measure_dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
            if (!default_font) default_font = old;
        }
        update_metrics();
    }

    void update_metrics() {
        TEXTMETRICW metrics{};
        if (measure_dc && GetTextMetricsW(measure_dc, &metrics) && metrics.tmHeight > 0)
            line_height = metrics.tmHeight;
        model.set_measure(text_width());  // the widths changed: lay out anew
    }

    edit::Measure text_width() {
        return [this](std::u16string_view s) {
            SIZE size{0, 0};
            if (measure_dc && !s.empty())
                GetTextExtentPoint32W(measure_dc, s.data(), static_cast<int>(s.size()), &size);
            return static_cast<int>(size.cx);
        };
    }
};

EditWindow* state_of(HWND hwnd) { return reinterpret_cast<EditWindow*>(GetWindowLongPtrW(hwnd, 0)); }

bool is_multiline(HWND hwnd) { return style_of(hwnd) & ES_MULTILINE; }
bool is_read_only(HWND hwnd) { return style_of(hwnd) & ES_READONLY; }

RECT client_rect(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

int visible_lines(HWND hwnd, const EditWindow& e) {
    RECT r = client_rect(hwnd);
    return std::max(1, static_cast<int>(r.bottom - r.top) / e.line_height);
}

ScrollRange scroll_range(HWND hwnd, const EditWindow& e) {
    return {static_cast<int>(e.model.lines().size()), visible_lines(hwnd, e), e.first_line};
}

// The bar in window coordinates: right of the client area, as tall as it.
ScrollBar scroll_bar(HWND hwnd, const EditWindow& e) {
    RECT window;
    GetWindowRect(hwnd, &window);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    RECT client = client_rect(hwnd);
    int left = origin.x - window.left + client.right;
    int top = origin.y - window.top;
    RECT bar{left, top, left + GetSystemMetrics(SM_CXVSCROLL), top + client.bottom};
    return ScrollBar(bar, scroll_range(hwnd, e));
}

POINT screen_to_window(HWND hwnd, LPARAM lParam) {
    RECT window;
    GetWindowRect(hwnd, &window);
    return {GET_X_LPARAM(lParam) - window.left, GET_Y_LPARAM(lParam) - window.top};
}

POINT client_to_window(HWND hwnd, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &p);
    RECT window;
    GetWindowRect(hwnd, &window);
    return {p.x - window.left, p.y - window.top};
}

bool has_scroll_bar(HWND hwnd) { return (style_of(hwnd) & WS_VSCROLL) && is_multiline(hwnd); }

void draw_scroll_bar(HWND hwnd, const EditWindow& e) {
    if (!has_scroll_bar(hwnd) || !IsWindowVisible(hwnd)) return;
    WindowDC dc(hwnd, true);
    if (dc) scroll_bar(hwnd, e).draw(dc.get(), e.pressed);
}

void place_caret(HWND hwnd, const EditWindow& e) {
    if (caret_owner() != hwnd) return;
    int line = e.model.caret_line();
    SetCaretPos(kMarginX + e.model.caret_x(), (line - e.first_line) * e.line_height);
}

void scroll_to(HWND hwnd, EditWindow& e, int first) {
    first = std::clamp(first, 0, scroll_range(hwnd, e).max_first());
    if (first == e.first_line) return;
    e.first_line = first;
    InvalidateRect(hwnd, nullptr, FALSE);
    draw_scroll_bar(hwnd, e);
    place_caret(hwnd, e);
    notify_parent(hwnd, EN_VSCROLL);
}

// After an edit or a caret move: the caret's line comes into view.
void caret_moved(HWND hwnd, EditWindow& e) {
    int line = e.model.caret_line();
    int visible = visible_lines(hwnd, e);
    int first = e.first_line;
    if (line < first) first = line;
    if (line >= first + visible) first = line - visible + 1;
    if (first != e.first_line)
        scroll_to(hwnd, e, first);
    else
        place_caret(hwnd, e);
}

// The text of the window itself follows the edit's, so every way of
// reading it gives the same answer.
void mirror_text(HWND hwnd, const EditWindow& e) {
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.model.text().c_str()));
}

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

void relayout_for_size(HWND hwnd, EditWindow& e) {
    RECT r = client_rect(hwnd);
    e.model.set_wrap_width(is_multiline(hwnd) ? static_cast<int>(r.right - r.left) - 2 * kMarginX : 0);
    e.first_line = std::min(e.first_line, scroll_range(hwnd, e).max_first());
}

void paint(HWND hwnd, EditWindow& e, HDC hdc) {
    RECT client = client_rect(hwnd);
    UINT ctlcolor = (is_read_only(hwnd) || !IsWindowEnabled(hwnd)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    fill_with(hdc, client, control_brush(hwnd, ctlcolor, hdc));
    ScopedSelect font(hdc, e.font);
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
    if (GetFocus() != hwnd) SetFocus(hwnd);
    int y = GET_Y_LPARAM(lParam);
    int line = e.first_line + (y >= 0 ? y / e.line_height : -1);
    e.model.place(line, GET_X_LPARAM(lParam) - kMarginX);
    caret_moved(hwnd, e);
}

void scroll_by_part(HWND hwnd, EditWindow& e, ScrollPart part) {
    int page = std::max(1, visible_lines(hwnd, e) - 1);
    switch (part) {
        case ScrollPart::LineUp: scroll_to(hwnd, e, e.first_line - 1); break;
        case ScrollPart::LineDown: scroll_to(hwnd, e, e.first_line + 1); break;
        case ScrollPart::PageUp: scroll_to(hwnd, e, e.first_line - page); break;
        case ScrollPart::PageDown: scroll_to(hwnd, e, e.first_line + page); break;
        default: break;
    }
}

void scroll_bar_down(HWND hwnd, EditWindow& e, LPARAM lParam) {
    POINT p = screen_to_window(hwnd, lParam);
    ScrollBar bar = scroll_bar(hwnd, e);
    ScrollPart part = bar.hit(p);
    if (part == ScrollPart::None) return;
    if (part == ScrollPart::Thumb)
        e.drag_offset = p.y - bar.thumb.top;
    else
        scroll_by_part(hwnd, e, part);
    e.pressed = part;
    SetCapture(hwnd);
    draw_scroll_bar(hwnd, e);
}

void scroll_drag(HWND hwnd, EditWindow& e, LPARAM lParam) {
    if (e.pressed != ScrollPart::Thumb) return;
    POINT p = client_to_window(hwnd, lParam);
    ScrollBar bar = scroll_bar(hwnd, e);
    scroll_to(hwnd, e, bar.first_line_for(p.y - e.drag_offset, scroll_range(hwnd, e)));
}

void scroll_bar_released(HWND hwnd, EditWindow& e) {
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

LRESULT dialog_code(HWND hwnd, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg && (style_of(hwnd) & ES_WANTRETURN) && is_multiline(hwnd) &&
        (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN)
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT copy_text(const EditWindow& e, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (!out || size == 0) return 0;
    const std::u16string& text = e.model.text();
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::copy_n(text.begin(), count, out);
    out[count] = 0;
    return static_cast<LRESULT>(count);
}

}  // namespace

LRESULT CALLBACK edit_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    EditWindow* e = state_of(hwnd);
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new EditWindow));
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCCALCSIZE) {
        // The frame first, then the scroll bar along the right edge.
        LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r && has_scroll_bar(hwnd)) r->right = std::max(r->left, r->right - GetSystemMetrics(SM_CXVSCROLL));
        return result;
    }
    if (!e) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: {
            const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            relayout_for_size(hwnd, *e);
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) e->model.set_text(cs->lpszName);
            return 0;
        }
        case WM_NCDESTROY: {
            if (caret_owner() == hwnd) DestroyCaret();
            SetWindowLongPtrW(hwnd, 0, 0);
            std::unique_ptr<EditWindow> gone(e);
            return DefWindowProcW(hwnd, msg, wParam, lParam);
        }
        case WM_NCPAINT: {
            LRESULT result = DefWindowProcW(hwnd, msg, wParam, lParam);
            draw_scroll_bar(hwnd, *e);
            return result;
        }
        case WM_NCHITTEST: {
            LRESULT hit = DefWindowProcW(hwnd, msg, wParam, lParam);
            if (has_scroll_bar(hwnd)) {
                RECT bar = scroll_bar(hwnd, *e).bar;
                if (PtInRect(&bar, screen_to_window(hwnd, lParam))) return HTVSCROLL;
            }
            return hit;
        }
        case WM_NCLBUTTONDOWN:
            if (wParam == HTVSCROLL && has_scroll_bar(hwnd)) {
                scroll_bar_down(hwnd, *e, lParam);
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
            relayout_for_size(hwnd, *e);
            place_caret(hwnd, *e);
            InvalidateRect(hwnd, nullptr, FALSE);
            draw_scroll_bar(hwnd, *e);
            return 0;
        case WM_SETTEXT: {
            auto* text = reinterpret_cast<LPCWSTR>(lParam);
            e->model.set_text(text ? std::u16string(text) : std::u16string());
            e->first_line = 0;
            mirror_text(hwnd, *e);
            place_caret(hwnd, *e);
            InvalidateRect(hwnd, nullptr, FALSE);
            draw_scroll_bar(hwnd, *e);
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
            if (caret_owner() == hwnd) {
                CreateCaret(hwnd, nullptr, 1, e->line_height);
                place_caret(hwnd, *e);
                ShowCaret(hwnd);
            }
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(e->font);
        case WM_ENABLE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
            CreateCaret(hwnd, nullptr, 1, e->line_height);
            place_caret(hwnd, *e);
            ShowCaret(hwnd);
            notify_parent(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (caret_owner() == hwnd) DestroyCaret();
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
            scroll_drag(hwnd, *e, lParam);
            return 0;
        case WM_LBUTTONUP:
            if (e->pressed != ScrollPart::None && GetCapture() == hwnd) ReleaseCapture();
            scroll_bar_released(hwnd, *e);
            return 0;
        case WM_CAPTURECHANGED:
            scroll_bar_released(hwnd, *e);
            return 0;
        case WM_VSCROLL:
            vscroll(hwnd, *e, wParam);
            return 0;
        case WM_MOUSEWHEEL: {
            int delta = static_cast<short>(HIWORD(wParam));
            int lines = -delta * kWheelLines / 120;
            if (lines == 0 && delta != 0) lines = delta > 0 ? -1 : 1;
            scroll_to(hwnd, *e, e->first_line + lines);
            return 0;
        }
        case EM_GETSEL: {
            auto caret = static_cast<DWORD>(e->model.caret());
            if (wParam) *reinterpret_cast<DWORD*>(wParam) = caret;
            if (lParam) *reinterpret_cast<DWORD*>(lParam) = caret;
            return MAKELRESULT(caret, caret);
        }
        case EM_SETSEL: {
            // No selection is kept: the caret goes to the selection's end.
            auto end = static_cast<LONG>(lParam);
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
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace win::controls
